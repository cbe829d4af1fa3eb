/*
 * Turns FitMacroArea's answer into the meter's figures: a list that fits reports the size of the
 * area Apply would write, and one that does not reports its size without names.
 */
#include "macros/macro_memory.h"

#include "macros/macro_area.h"

namespace tarvik::macros {

MacroMemoryUse MeasureMacroMemory(const MacroList& list, std::size_t capacity) {
  const MacroAreaFit fit = FitMacroArea(list, capacity);
  MacroMemoryUse use;
  use.capacity = capacity;
  use.used = fit.fits ? fit.size : MacroAreaSizesOf(list).without_names;
  // left is clamped to 0 because an unsigned subtraction would wrap when used is larger than
  // capacity.
  use.left = use.used < capacity ? capacity - use.used : 0;
  use.names_kept = fit.fits && fit.with_names;
  use.too_long = !fit.fits;
  return use;
}

}  // namespace tarvik::macros
