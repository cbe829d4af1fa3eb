// The media functions and editing functions that a key can be given, and the modifier keys.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "keys/key_codes.h"

namespace tarvik::keys {

struct MediaFunction {
  const char* language_key;  // its display name
  KeyCode code;              // the key whose record carries that name
  uint16_t consumer_usage;   // sent to the keyboard
};

inline constexpr int kMediaFunctionCount = 18;
extern const std::array<MediaFunction, kMediaFunctionCount> kMediaFunctions;

// The index (0..17) of the media function with this consumer usage, or -1.
int MediaIndexOfUsage(uint16_t consumer_usage);
QString MediaFunctionName(int index);

// Editing functions 0..10 ("Open" ... "Zoom+"); the keyboard performs them itself.
inline constexpr int kKeyFunctionCount = 11;
QString KeyFunctionName(int index);

struct ModifierKey {
  uint8_t bit;
  KeyCode code;
};
// Ctrl, Shift, Alt, Win, Right Ctrl, Right Shift, Right Alt, Right Win: bits 0x01..0x80.
extern const std::array<ModifierKey, 8> kModifierKeys;

}  // namespace tarvik::keys
