// The keyboard's light grid: colour slots 0..125 (6 rows of 21, slot = row * 21 + column), and
// the slot of every key picture that can be painted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "keys/keyboard_picture.h"

namespace tarvik::lighting {

inline constexpr int kColourSlots = 126;
inline constexpr std::size_t kColourMapBytes = kColourSlots * 3;  // 378 a profile

// The Fn button of the keyboard picture: no key code, but a light of its own.
inline constexpr int kFnControlId = 1174;
inline constexpr int kFnSlot = 110;
// All nine G buttons share one light, which is never painted.
inline constexpr int kGButtonSlot = 125;

// Paintable pictures: the 106 key buttons by ButtonIndex, then the Fn button.
inline constexpr int kPaintableKeys = keys::kKeyButtonCount + 1;
inline constexpr int kFnKey = keys::kKeyButtonCount;  // its index among the paintable keys

extern const std::array<uint8_t, keys::kKeyButtonCount> kButtonSlots;

// The slot of paintable key k (0..106).
inline int SlotOfKey(int k) {
  return k == kFnKey ? kFnSlot : kButtonSlots[static_cast<std::size_t>(k)];
}
// The control id of paintable key k.
inline int ControlIdOfKey(int k) {
  return k == kFnKey ? kFnControlId : keys::kKeyButtons[static_cast<std::size_t>(k)].control_id;
}
// The paintable key of a control id (key button or Fn button), or -1.
int PaintableKeyOfControl(int control_id);

}  // namespace tarvik::lighting
