// Windows virtual-key codes to keys: each virtual key gives the key whose primary virtual key
// it is. Where keys share one the choice is fixed: VK_RETURN gives Enter (not Num Enter),
// VK_SNAPSHOT Print Screen (not Sys Req), VK_RSHIFT Right Shift 0x036 (not 0x136); the generic
// VK_SHIFT, VK_CONTROL and VK_MENU give Shift, Ctrl and Alt. 0xFF means "no virtual key" and
// gives no key.
#pragma once

#include <cstdint>

#include "keys/key_codes.h"

namespace tarvik::keys {

// The virtual keys the key tables single out.
namespace vk {
inline constexpr uint8_t kReturn = 0x0D;
inline constexpr uint8_t kShift = 0x10;
inline constexpr uint8_t kControl = 0x11;
inline constexpr uint8_t kMenu = 0x12;
inline constexpr uint8_t kSnapshot = 0x2C;
inline constexpr uint8_t kRightShift = 0xA1;
inline constexpr uint8_t kNone = 0xFF;
}  // namespace vk

// The key index of the virtual key's key; 0 = none.
KeyIndex VkMapEntry(uint8_t virtual_key);

}  // namespace tarvik::keys
