// Key codes to and from the HID usages and the three-byte form in which keys travel to the
// keyboard.
#include <algorithm>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "keys/key_info_table.h"

namespace tarvik::keys {
namespace {

constexpr uint8_t kNoDeviceCode = 0x00;
constexpr uint8_t kNoDeviceCodeAlt = 0xFF;
constexpr uint8_t kFirstDesktopDeviceCode = 0x81;  // System Power Down, Sleep, Wake Up
constexpr uint8_t kLastDesktopDeviceCode = 0x83;
constexpr uint8_t kLastConsumerDeviceCode = 0xDF;

bool IsDesktopDeviceCode(unsigned code) {
  return code >= kFirstDesktopDeviceCode && code <= kLastDesktopDeviceCode;
}
bool IsConsumerDeviceCode(unsigned code) {
  return code >= kFirstConsumerDeviceCode && code <= kLastConsumerDeviceCode;
}

// The device code of a usage, 0 when the usage has none. Usage 0 is "no usage" on every page:
// it must not find the keys whose consumer entry is empty (Zoom-, Zoom+, Word, Excel). Keyboard
// page usages that the one-byte device code uses for other pages (0x81..0x83, 0xC0..0xDF) or
// that do not fit in it have no key either.
uint8_t DeviceCodeOfUsage(uint8_t page, uint16_t usage) {
  if (usage == 0) return kNoDeviceCode;
  switch (page) {
    case kPageKeyboard:
      if (usage >= kNoDeviceCodeAlt || IsDesktopDeviceCode(usage) || IsConsumerDeviceCode(usage)) {
        return kNoDeviceCode;
      }
      return static_cast<uint8_t>(usage);
    case kPageGenericDesktop:
      return IsDesktopDeviceCode(usage) ? static_cast<uint8_t>(usage) : kNoDeviceCode;
    case kPageConsumer:
      for (size_t i = 0; i < kConsumerUsageTable.size(); ++i) {
        if (kConsumerUsageTable[i] == usage) {
          return static_cast<uint8_t>(kFirstConsumerDeviceCode + i);
        }
      }
      return kNoDeviceCode;
    default:
      return kNoDeviceCode;
  }
}

}  // namespace

Usage UsageOf(KeyCode code) {
  const uint8_t device = KeyInfoOf(code).device_code;
  if (device == kNoDeviceCode || device == kNoDeviceCodeAlt) return {};
  if (IsDesktopDeviceCode(device)) return {kPageGenericDesktop, device};
  if (IsConsumerDeviceCode(device)) {
    return {kPageConsumer, kConsumerUsageTable[device - kFirstConsumerDeviceCode]};
  }
  return {kPageKeyboard, device};
}

KeyCode KeyCodeOfUsage(uint8_t page, uint16_t usage) {
  const uint8_t device = DeviceCodeOfUsage(page, usage);
  if (device == kNoDeviceCode) return 0;
  // Where two records share a device code (Pause and Break, the two Right Shifts) the lower
  // index wins.
  for (size_t i = 0; i < kKeyInfoTable.size(); ++i) {
    if (kKeyInfoTable[i].device_code == device) return KeyCodeOf(static_cast<KeyIndex>(i));
  }
  return 0;
}

KeyCode KeyCodeOfModifierBits(uint8_t mask) {
  for (const ModifierKey& modifier : kModifierKeys) {
    if ((mask & modifier.bit) != 0) return modifier.code;
  }
  return 0;
}

KeyCode KeyCodeOfDeviceKey(const DeviceKey& key) {
  const auto little_endian = static_cast<uint16_t>(key[1] | key[2] << 8);
  switch (key[0]) {
    case kDeviceKeyKeyboard:
      return key[1] == kKeyboardUsage ? KeyCodeOfUsage(kPageKeyboard, key[2])
                                      : KeyCodeOfModifierBits(key[2]);
    case kDeviceKeyConsumer:
      return KeyCodeOfUsage(kPageConsumer, little_endian);
    case kDeviceKeyDesktop:
      return KeyCodeOfUsage(kPageGenericDesktop, little_endian);
    default:
      return 0;
  }
}

DeviceKey DeviceKeyOf(KeyCode code) {
  for (const ModifierKey& modifier : kModifierKeys) {
    if (modifier.code == code) return {kDeviceKeyKeyboard, kKeyboardModifier, modifier.bit};
  }
  const Usage usage = UsageOf(code);
  const auto low = static_cast<uint8_t>(usage.usage & 0xFF);
  const auto high = static_cast<uint8_t>(usage.usage >> 8);
  switch (usage.page) {
    case kPageKeyboard:
      return {kDeviceKeyKeyboard, kKeyboardUsage, low};
    case kPageConsumer:
      return {kDeviceKeyConsumer, low, high};
    case kPageGenericDesktop:
      return {kDeviceKeyDesktop, low, high};
    default:
      return {0, 0, 0};
  }
}

bool IsMediaKey(KeyCode code) {
  return std::any_of(kMediaFunctions.begin(), kMediaFunctions.end(),
                     [code](const MediaFunction& media) { return media.code == code; });
}

bool HasNoPressEvent(KeyCode code) {
  return code == 0x054 || code == 0x071 || code == 0x072 || code == 0x137;
}

}  // namespace tarvik::keys
