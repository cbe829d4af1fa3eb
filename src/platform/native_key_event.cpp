#include "platform/native_key_event.h"

#include <algorithm>

#include "keys/key_info_table.h"
#include "keys/vk_map.h"
#include "platform/native_key_tables.h"

namespace tarvik::platform {
namespace {

// X keycodes are evdev codes moved up by 8, past the codes X keeps for itself.
constexpr uint32_t kEvdevOffset = 8;

constexpr keys::KeyCode kPrintScreen = 0x137;
constexpr keys::KeyCode kSysReq = 0x054;
constexpr keys::KeyCode kPause = 0x045;
constexpr keys::KeyCode kBreak = 0x146;

constexpr uint8_t kLeftShiftVk = 0xA0;
constexpr uint8_t kRightShiftVk = 0xA1;
constexpr uint8_t kLeftControlVk = 0xA2;
constexpr uint8_t kRightControlVk = 0xA3;
constexpr uint8_t kLeftMenuVk = 0xA4;
constexpr uint8_t kRightMenuVk = 0xA5;

keys::KeyCode KeyCodeOfScanCode(uint32_t native_scan_code) {
  if (native_scan_code < kEvdevOffset) return 0;
  return detail::KeyCodeOfEvdev(native_scan_code - kEvdevOffset);
}

// Alt with Print Screen and Ctrl with Pause are keys of their own, as the keyboard sends them.
keys::KeyCode WithModifierMeaning(keys::KeyCode code, uint32_t key_symbol) {
  if (code == kPrintScreen && key_symbol == detail::kSysReqSymbol) return kSysReq;
  if (code == kPause && key_symbol == detail::kBreakSymbol) return kBreak;
  return code;
}

// The thread hook is told the generic modifier virtual keys.
uint8_t ThreadHookVirtualKey(uint8_t virtual_key) {
  switch (virtual_key) {
    case kLeftShiftVk:
    case kRightShiftVk:
      return keys::vk::kShift;
    case kLeftControlVk:
    case kRightControlVk:
      return keys::vk::kControl;
    case kLeftMenuVk:
    case kRightMenuVk:
      return keys::vk::kMenu;
    default:
      return virtual_key;
  }
}

bool IsAltVirtualKey(uint8_t virtual_key) {
  return ThreadHookVirtualKey(virtual_key) == keys::vk::kMenu;
}

// A function's virtual key is taken when it names a key, by itself or as this key's (VK_CLEAR
// is only Num 5 with Num Lock off); otherwise the key would be lost.
bool NamesAKey(uint8_t virtual_key, const keys::KeyInfo& info) {
  return keys::VkMapEntry(virtual_key) != 0 || virtual_key == info.virtual_key ||
         virtual_key == info.second_virtual_key;
}

struct KeyAndVirtualKey {
  keys::KeyCode code;  // 0 = the scan code is none of ours
  uint8_t virtual_key;
};

std::optional<KeyAndVirtualKey> Identify(const NativeKeyEvent& event) {
  const keys::KeyCode code = KeyCodeOfScanCode(event.scan_code);
  const std::optional<uint8_t> function_vk = detail::VirtualKeyOfFunctionSymbol(event.key_symbol);
  if (code != 0) {
    // A character depends on the layout and the shift level; the key's place does not.
    const keys::KeyInfo& info = keys::KeyInfoOf(code);
    const uint8_t vk =
        function_vk && NamesAKey(*function_vk, info) ? *function_vk : info.virtual_key;
    return KeyAndVirtualKey{WithModifierMeaning(code, event.key_symbol), ThreadHookVirtualKey(vk)};
  }
  // Without a scan code only the virtual key's own key can be taken, so the modifiers keep
  // their side in it.
  const std::optional<uint8_t> vk =
      function_vk ? function_vk : detail::VirtualKeyOfCharacterSymbol(event.key_symbol);
  if (!vk || keys::VkMapEntry(*vk) == 0) return std::nullopt;
  return KeyAndVirtualKey{0, *vk};
}

uint32_t KeyDataOf(const NativeKeyEvent& event, const KeyAndVirtualKey& key) {
  uint32_t data = key_data::kRepeatCountOne;
  data |= static_cast<uint32_t>(key.code & 0xFF) << key_data::kScanCodeShift;
  if (key.code >= 0x100) data |= key_data::kExtended;
  // Alt's own press is made with Alt down, its release with it up.
  const bool alt_down = IsAltVirtualKey(key.virtual_key) ? !event.release : event.alt_held;
  if (alt_down) data |= key_data::kAltContext;
  if (event.release || event.auto_repeat) data |= key_data::kPreviousState;
  if (event.release) data |= key_data::kTransition;
  return data;
}

}  // namespace

std::optional<HookEvent> HookEventFromNative(const NativeKeyEvent& event) {
  if (event.release && event.auto_repeat) return std::nullopt;
  const std::optional<KeyAndVirtualKey> key = Identify(event);
  if (!key) return std::nullopt;
  const HookEvent hook{key->virtual_key, KeyDataOf(event, *key)};
  if (!event.release &&
      keys::HasNoPressEvent(keys::KeyCodeFromHookEvent(hook.virtual_key, hook.key_data))) {
    return std::nullopt;
  }
  return hook;
}

std::optional<keys::KeyCode> LowLevelHookKey(const HookEvent& event) {
  constexpr uint8_t kLeftWinVk = 0x5B;
  constexpr uint8_t kAppsVk = 0x5D;
  constexpr keys::KeyCode kExtendedKeys = 0x100;
  if (event.virtual_key < kLeftWinVk || event.virtual_key > kAppsVk) return std::nullopt;
  // Their scan codes equal their virtual keys, with the E0 prefix.
  return static_cast<keys::KeyCode>(kExtendedKeys + event.virtual_key);
}

std::optional<uint32_t> NativeScanCodeOf(keys::KeyCode code) {
  const auto rows = detail::EvdevKeys();
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [code](const detail::EvdevKey& row) { return row.code == code; });
  if (found == rows.end()) return std::nullopt;
  return found->evdev + kEvdevOffset;
}

}  // namespace tarvik::platform
