// The keyboard picture of the main window: 106 key buttons in a fixed order (the position is
// the ButtonIndex, 0..105) and the nine G buttons.
#pragma once

#include <QString>
#include <array>

#include "keys/key_codes.h"

namespace tarvik::keys {

using ButtonIndex = int;

struct KeyButton {
  int control_id;
  KeyCode code;
};

inline constexpr int kKeyButtonCount = 106;
extern const std::array<KeyButton, kKeyButtonCount> kKeyButtons;

// The index of the button with this control id, or -1.
ButtonIndex ButtonIndexOfControl(int control_id);

// "KEY_%03X" with the key index: the skin key that places a key button (F1: KEY_03B).
QString SkinKeyOf(KeyCode code);
// The key of a skin key written as SkinKeyOf writes it (any case); 0 for anything else.
KeyCode KeyCodeOfSkinKey(QStringView skin_key);

// G1..G9: control ids, and the assignment record of G button n (0..8) in a profile block
// (256 + n in bank A, 265 + n in bank B).
inline constexpr int kGButtonCount = 9;
inline constexpr std::array<int, kGButtonCount> kGButtonControlIds = {1000, 1001, 1002, 1003, 1004,
                                                                      1140, 1141, 1142, 1143};
inline constexpr int GButtonRecord(int n, bool bank_b) {
  return (bank_b ? 265 : 256) + n;
}

}  // namespace tarvik::keys
