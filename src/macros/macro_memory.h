// The macro memory meter of the macro page: how much of the keyboard's macro memory the
// editor's list would take, by the same rules that build the area Apply writes.
#pragma once

#include <cstddef>

#include "macros/macro_record.h"

namespace tarvik::macros {

struct MacroMemoryUse {
  std::size_t capacity = 0;  // bytes of macro memory (configuration block byte 11 x 128)
  // Bytes the area would take: with names when they fit, else without them; when it does
  // not fit at all, the size without names.
  std::size_t used = 0;
  std::size_t left = 0;     // capacity - used, 0 when used is larger
  bool names_kept = false;  // the area would carry the macro names
  bool too_long = false;    // Apply would refuse with "macro too long"
};

MacroMemoryUse MeasureMacroMemory(const MacroList& list, std::size_t capacity);

}  // namespace tarvik::macros
