// The keyboard's 44-byte configuration block (commands 3 and 4):
//    0..9   not interpreted; written back exactly as read
//   10      current on-board profile, 0..2
//   11      macro memory size in units of 128 bytes
//   12..43  effect list: 32 lighting effect numbers in the order the keyboard offers them,
//           0 = empty slot
// The program changes it only by read, modify byte 10, write.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/keyboard_commands.h"

namespace tarvik::profiles {

using ConfigBlock = std::array<uint8_t, device::kConfigBlockSize>;

inline constexpr std::size_t kConfigProfileByte = 10;
inline constexpr std::size_t kConfigMacroSizeByte = 11;
inline constexpr std::size_t kConfigEffectListStart = 12;
inline constexpr std::size_t kConfigEffectSlots = 32;
inline constexpr uint32_t kMacroUnitBytes = 128;

inline uint32_t MacroCapacityOf(const ConfigBlock& block) {
  return block[kConfigMacroSizeByte] * kMacroUnitBytes;
}

// The non-zero effect numbers, in slot order.
std::vector<int> EffectsOf(const ConfigBlock& block);

}  // namespace tarvik::profiles
