/*
 * Lists the effect numbers held in a configuration block's effect slots, skipping the empty ones.
 */
#include "profiles/config_block.h"

namespace tarvik::profiles {

std::vector<int> EffectsOf(const ConfigBlock& block) {
  std::vector<int> effects;
  // Reads bytes 12..43 in slot order. For example, slots {5, 0, 7, 0, ...} give {5, 7}.
  for (std::size_t i = 0; i < kConfigEffectSlots; ++i) {
    const uint8_t effect = block[kConfigEffectListStart + i];
    if (effect != 0) effects.push_back(effect);
  }
  return effects;
}

}  // namespace tarvik::profiles
