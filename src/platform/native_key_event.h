// Key events as the desktop delivers them, turned into keyboard hook notifications (a Windows
// virtual key and key data word), so that key capture and macro recording run the hook logic
// (keys::KeyCodeFromHookEvent and what follows it) unchanged. On X11 and Wayland a key event's
// native scan code is the evdev code + 8 and its native virtual key is the X key symbol.
#pragma once

#include <cstdint>
#include <optional>

#include "keys/key_codes.h"

namespace tarvik::platform {

// What a Qt key event carries: nativeScanCode(), nativeVirtualKey(), KeyRelease or KeyPress,
// isAutoRepeat() and whether Qt::AltModifier is set.
struct NativeKeyEvent {
  uint32_t scan_code = 0;   // evdev code + 8; 0 = none
  uint32_t key_symbol = 0;  // X key symbol; 0 = none
  bool release = false;
  bool auto_repeat = false;
  bool alt_held = false;
};

// A thread keyboard hook notification. The modifiers come as the generic VK_SHIFT, VK_CONTROL
// and VK_MENU, as that hook sees them; the scan code tells the side. An event without a scan
// code of ours keeps the side in the virtual key (VK_RCONTROL), the only place left for it.
struct HookEvent {
  uint8_t virtual_key = 0;
  uint32_t key_data = 0;
  friend bool operator==(const HookEvent&, const HookEvent&) = default;
};

// Bits of the key data word.
namespace key_data {
inline constexpr uint32_t kRepeatCountOne = 1;        // bits 0..15: repeat count
inline constexpr int kScanCodeShift = 16;             // bits 16..23: set-1 scan code
inline constexpr uint32_t kExtended = 1u << 24;       // the E0 prefix
inline constexpr uint32_t kAltContext = 1u << 29;     // Alt is down
inline constexpr uint32_t kPreviousState = 1u << 30;  // the key was down before
inline constexpr uint32_t kTransition = 1u << 31;     // a release
}  // namespace key_data

[[nodiscard]] constexpr bool IsRelease(const HookEvent& event) {
  return (event.key_data & key_data::kTransition) != 0;
}
// A press of a key that is already down.
[[nodiscard]] constexpr bool IsAutoRepeat(const HookEvent& event) {
  return !IsRelease(event) && (event.key_data & key_data::kPreviousState) != 0;
}

// The notification the thread hook gets for this event. Gives nothing for the events that hook
// never sees, which the caller passes on untouched:
// - keys we have no key code for (neither the scan code nor the key symbol is known);
// - the release half of an auto-repeat (the desktop repeats with release and press pairs, the
//   hook with presses alone);
// - presses, repeats too, of the keys whose press the hook is not told (keys::HasNoPressEvent:
//   Print Screen, Sys Req, 0x071, 0x072); their release comes through.
// The key symbol decides the virtual key for keys that name a function (modifiers, editing and
// cursor keys, the keypad with Num Lock on or off, function and media keys), so a key remapped
// on the desktop is taken as what it now does. Character keys take the virtual key of their
// place on the keyboard, as the keyboard sends places whatever the desktop's layout. Alt with
// Print Screen (Sys_Req) gives Sys Req and Ctrl with Pause (Break) gives Break; a release
// follows the modifiers as they are when it comes.
[[nodiscard]] std::optional<HookEvent> HookEventFromNative(const NativeKeyEvent& event);

// The key the low-level hook takes: Win, Right Win and App (virtual keys 0x5B, 0x5C, 0x5D) give
// 0x15B, 0x15C and 0x15D; every other virtual key gives nothing and is the thread hook's.
[[nodiscard]] std::optional<keys::KeyCode> LowLevelHookKey(const HookEvent& event);

// The native scan code (evdev code + 8) that gives this key, for tests and simulated input.
// Sys Req and Break have none of their own (they are Print Screen and Pause with a key symbol).
[[nodiscard]] std::optional<uint32_t> NativeScanCodeOf(keys::KeyCode code);

}  // namespace tarvik::platform
