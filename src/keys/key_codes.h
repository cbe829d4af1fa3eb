// How the program names a key. A KeyCode is the PC scan code set 1 make code of the key, plus
// 0x100 for keys with the E0 prefix (Right Ctrl 0x11D); Num Lock is 0x145, Pause 0x045;
// 0x15E..0x17E name system, mouse and application functions. 0 = no key.
// A KeyIndex (0..255) indexes the key description table and the assignment blocks:
// code c < 0x100 gives c, else (c - 0x80) mod 256; index i < 0x80 gives code i, else i + 0x80.
//
// All functions are free functions over constant tables and keep no state.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tarvik::keys {

using KeyCode = uint16_t;
using KeyIndex = uint8_t;

enum UsagePage : uint8_t {
  kPageNone = 0,
  kPageGenericDesktop = 1,
  kPageKeyboard = 7,
  kPageConsumer = 12,
};

struct Usage {
  uint8_t page = kPageNone;
  uint16_t usage = 0;
  friend bool operator==(const Usage&, const Usage&) = default;
};

// Three bytes in which a key travels to the keyboard:
//   02 01 bit   a modifier key (HID modifier byte bit)
//   02 02 u     a Keyboard/Keypad page usage
//   03 lo hi    a Consumer page usage
//   04 lo hi    a Generic Desktop page usage
using DeviceKey = std::array<uint8_t, 3>;

// The type byte of a DeviceKey, and the second byte of the keyboard type.
enum DeviceKeyType : uint8_t {
  kDeviceKeyNone = 0x00,
  kDeviceKeyKeyboard = 0x02,
  kDeviceKeyConsumer = 0x03,
  kDeviceKeyDesktop = 0x04,
};
inline constexpr uint8_t kKeyboardModifier = 0x01;
inline constexpr uint8_t kKeyboardUsage = 0x02;

// Inverse on all used codes (0x000..0x07F, 0x100..0x17F); the key tables are built from these
// at compile time.
constexpr KeyIndex KeyIndexOf(KeyCode code) {
  return static_cast<KeyIndex>(code < 0x100 ? code : (code - 0x80) & 0xFF);
}
constexpr KeyCode KeyCodeOf(KeyIndex index) {
  return static_cast<KeyCode>(index < 0x80 ? index : index + 0x80);
}

// The key's display name; a record without a name gives the UNKNOWN_KEY text filled with the
// code ("Unknown Key: 0a5"). At most 259 characters.
QString KeyName(KeyCode code);

// The key whose display name is `name`, compared without regard to case and blanks ("num7" is
// Num 7); the lowest key index when two records share a name; 0 when no record has it.
KeyCode KeyCodeOfName(QStringView name);

// The record whose key-selection-list position is `position` (0..105): its name and code;
// none gives "" and 0. ListPositionOf gives the list position of a code's record.
QString ListName(int position);
KeyCode ListCode(int position);
int ListPositionOf(KeyCode code);

Usage UsageOf(KeyCode code);
KeyCode KeyCodeOfUsage(uint8_t page, uint16_t usage);
// The key of the lowest set bit; 0 for an empty mask.
KeyCode KeyCodeOfModifierBits(uint8_t mask);
KeyCode KeyCodeOfDeviceKey(const DeviceKey& key);
DeviceKey DeviceKeyOf(KeyCode code);

bool IsMediaKey(KeyCode code);
// Keys whose press the keyboard hook does not report (Sys Req, 0x071, 0x072, Print Screen).
bool HasNoPressEvent(KeyCode code);

// A keyboard hook notification (Windows virtual key and 32-bit key data word) as a key code.
KeyCode KeyCodeFromHookEvent(uint8_t virtual_key, uint32_t key_data);

}  // namespace tarvik::keys
