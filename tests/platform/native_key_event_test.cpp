/*
 * Tests HookEventFromNative, which turns an X key event into the virtual key and key data word the
 * hook code works with, or into nothing for events the hook would not see. The event carries a
 * keycode, a key symbol, release, auto-repeat and Alt state. Character keys are named by the
 * keycode's place, while function keys, keys the desktop remaps and events without a keycode
 * follow the key symbol. The checks cover NativeScanCodeOf as the inverse for every picture key
 * and media function, and the flag bits of the data word. They also cover LowLevelHookKey, which
 * picks out the Win and App keys.
 */
#include "platform/native_key_event.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <set>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "keys/key_info_table.h"
#include "keys/keyboard_picture.h"
#include "platform/native_key_tables.h"

namespace tarvik::platform {
namespace {

using keys::KeyCode;

// X key symbols used below.
namespace sym {
// X key symbol values; Latin-1 characters have symbols equal to their code points.
constexpr uint32_t kNone = 0;
constexpr uint32_t kA = 'a';
constexpr uint32_t kExclam = '!';
constexpr uint32_t kSlash = '/';
constexpr uint32_t kCCedilla = 0xE7;
constexpr uint32_t kEAcute = 0xE9;
constexpr uint32_t kYen = 0xA5;
constexpr uint32_t kDeadAcute = 0xFE51;
constexpr uint32_t kLevel3Shift = 0xFE03;
constexpr uint32_t kEscape = 0xFF1B;
constexpr uint32_t kHangul = 0xFF31;
constexpr uint32_t kPause = 0xFF13;
constexpr uint32_t kSysReq = 0xFF15;
constexpr uint32_t kPrint = 0xFF61;
constexpr uint32_t kMenu = 0xFF67;
constexpr uint32_t kCancel = 0xFF69;
constexpr uint32_t kBreak = 0xFF6B;
constexpr uint32_t kNumLock = 0xFF7F;
constexpr uint32_t kKpEnter = 0xFF8D;
constexpr uint32_t kKpHome = 0xFF95;
constexpr uint32_t kKpBegin = 0xFF9D;
constexpr uint32_t kKpSeparator = 0xFFAC;
constexpr uint32_t kKpDecimal = 0xFFAE;
constexpr uint32_t kKp7 = 0xFFB7;
constexpr uint32_t kF13 = 0xFFCA;
constexpr uint32_t kF14 = 0xFFCB;
constexpr uint32_t kShiftL = 0xFFE1;
constexpr uint32_t kShiftR = 0xFFE2;
constexpr uint32_t kControlL = 0xFFE3;
constexpr uint32_t kControlR = 0xFFE4;
constexpr uint32_t kAltL = 0xFFE9;
constexpr uint32_t kSuperL = 0xFFEB;
constexpr uint32_t kSuperR = 0xFFEC;
constexpr uint32_t kAudioMute = 0x1008FF12;
constexpr uint32_t kAudioNext = 0x1008FF17;
constexpr uint32_t kSleep = 0x1008FF2F;
constexpr uint32_t kPowerOff = 0x1008FF2A;
constexpr uint32_t kAudioMedia = 0x1008FF32;
constexpr uint32_t kTools = 0x1008FF81;
}  // namespace sym

// The native scan code of an evdev key: its X keycode.
constexpr uint32_t X(uint32_t evdev) {
  // Under the usual evdev driver, an X keycode is the evdev code plus 8.
  return evdev + 8;
}

// Field order is keycode, key symbol, release, auto-repeat, Alt held.
NativeKeyEvent Press(uint32_t scan, uint32_t symbol) {
  return {scan, symbol, false, false, false};
}
NativeKeyEvent Repeat(uint32_t scan, uint32_t symbol) {
  return {scan, symbol, false, true, false};
}
NativeKeyEvent Release(uint32_t scan, uint32_t symbol) {
  return {scan, symbol, true, false, false};
}
NativeKeyEvent WithAlt(NativeKeyEvent event) {
  event.alt_held = true;
  return event;
}

// Reads the key back from the hook's own pair, as the rest of the program would.
KeyCode CodeOf(const HookEvent& event) {
  return keys::KeyCodeFromHookEvent(event.virtual_key, event.key_data);
}

// The key a press and a release give, checked to agree; a press the hook is not told of gives
// nothing.
KeyCode KeyOf(uint32_t scan, uint32_t symbol, bool alt = false) {
  NativeKeyEvent press = Press(scan, symbol);
  NativeKeyEvent release = Release(scan, symbol);
  press.alt_held = release.alt_held = alt;
  const std::optional<HookEvent> up = HookEventFromNative(release);
  if (!up) return 0;
  const KeyCode code = CodeOf(*up);
  const std::optional<HookEvent> down = HookEventFromNative(press);
  // Keys such as Print Screen report only a release, so their press must give nothing. Every other
  // key must give the same virtual key and code on both halves.
  if (keys::HasNoPressEvent(code)) {
    EXPECT_FALSE(down.has_value()) << "press of " << std::hex << code;
  } else if (!down || down->virtual_key != up->virtual_key || CodeOf(*down) != code) {
    ADD_FAILURE() << "press and release differ for " << std::hex << code;
  }
  return code;
}

// Each key is also tried with no symbol, so these keys are found by keycode alone, and
// NativeScanCodeOf must give that keycode back. Extended keys carry 0x100 above their scan code:
// Right Ctrl is 0x11D.
TEST(HookEventFromNative, GivesTheKeysSeenUnderXvfb) {
  const struct {
    const char* what;
    uint32_t scan;
    uint32_t symbol;
    KeyCode code;
  } cases[] = {
      {"A", 38, sym::kA, 0x01E},
      {"Right Ctrl", 105, sym::kControlR, 0x11D},
      {"Print Screen", 107, sym::kPrint, 0x137},
      {"Num Enter", 104, sym::kKpEnter, 0x11C},
      {"Left Win", 133, sym::kSuperL, 0x15B},
      {"Pause", 127, sym::kPause, 0x045},
      {"Mute", 121, sym::kAudioMute, 0x120},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOf(c.scan, c.symbol), c.code) << c.what;
    EXPECT_EQ(KeyOf(c.scan, sym::kNone), c.code) << c.what << " without its key symbol";
    EXPECT_EQ(NativeScanCodeOf(c.code), c.scan) << c.what;
  }
}

// A French 'a' on the Q key gives Q's code 0x010 and Q's virtual key 0x51, since the place decides
// for characters. Function keys follow the symbol, so Caps Lock remapped to Ctrl gives Ctrl.
// Modifiers take the generic virtual key and their side from the keycode. 0xFF is the virtual key
// of a key that has none.
TEST(HookEventFromNative, TakesCharacterKeysByPlaceAndFunctionKeysBySymbol) {
  const struct {
    const char* what;
    uint32_t scan;
    uint32_t symbol;
    KeyCode code;
    uint8_t virtual_key;  // as the thread hook is told it
  } cases[] = {
      // Characters follow the layout and the shift level; the key's place decides.
      {"'!' with Shift on the 1 key", X(KEY_1), sym::kExclam, 0x002, 0x31},
      {"'a' on the Q key of a French layout", X(KEY_Q), sym::kA, 0x010, 0x51},
      {"ABNT2 '/' key", X(KEY_RO), sym::kSlash, 0x073, 0xC1},
      {"ABNT2 'ç' key", X(KEY_SEMICOLON), sym::kCCedilla, 0x027, 0xBA},
      {"ABNT2 dead acute", X(KEY_LEFTBRACE), sym::kDeadAcute, 0x01A, 0xDB},
      {"Yen key", X(KEY_YEN), sym::kYen, 0x07D, 0xFF},
      {"Korean key without a virtual key", X(KEY_HANGEUL), sym::kHangul, 0x072, 0xFF},
      // The keypad as Num Lock leaves it.
      {"Num 7, Num Lock on", X(KEY_KP7), sym::kKp7, 0x047, 0x67},
      {"Num 7, Num Lock off", X(KEY_KP7), sym::kKpHome, 0x047, 0x24},
      {"Num 5, Num Lock off", X(KEY_KP5), sym::kKpBegin, 0x04C, 0x0C},
      {"Num .", X(KEY_KPDOT), sym::kKpDecimal, 0x053, 0x6E},
      {"Num . giving a comma", X(KEY_KPDOT), sym::kKpSeparator, 0x053, 0x6E},
      {"Num Lock", X(KEY_NUMLOCK), sym::kNumLock, 0x145, 0x90},
      // Modifiers: the generic virtual key, the side from the scan code.
      {"Shift", X(KEY_LEFTSHIFT), sym::kShiftL, 0x02A, 0x10},
      {"Right Shift", X(KEY_RIGHTSHIFT), sym::kShiftR, 0x036, 0x10},
      {"Ctrl", X(KEY_LEFTCTRL), sym::kControlL, 0x01D, 0x11},
      {"Alt", X(KEY_LEFTALT), sym::kAltL, 0x038, 0x12},
      {"Right Alt as AltGr", X(KEY_RIGHTALT), sym::kLevel3Shift, 0x138, 0x12},
      {"Right Win", X(KEY_RIGHTMETA), sym::kSuperR, 0x15C, 0x5C},
      {"App", X(KEY_COMPOSE), sym::kMenu, 0x15D, 0x5D},
      // Keys that Ctrl or Alt make into keys of their own.
      {"Ctrl+Pause", X(KEY_PAUSE), sym::kBreak, 0x146, 0x03},
      {"Alt+Print", X(KEY_SYSRQ), sym::kSysReq, 0x054, 0x2C},
      // Keys the desktop remaps act as what they now do.
      {"Caps Lock made Ctrl", X(KEY_CAPSLOCK), sym::kControlL, 0x01D, 0x11},
      {"Caps Lock made Escape", X(KEY_CAPSLOCK), sym::kEscape, 0x001, 0x1B},
      // Keys beyond the picture.
      {"F13", X(KEY_F13), sym::kF13, 0x064, 0x7C},
      {"Power", X(KEY_POWER), sym::kPowerOff, 0x15E, 0xFF},
      {"Sleep", X(KEY_SLEEP), sym::kSleep, 0x15F, 0x5F},
      {"media player key", X(KEY_CONFIG), sym::kTools, 0x16D, 0xB5},
      {"media player key, second evdev code", X(KEY_MEDIA), sym::kAudioMedia, 0x16D, 0xB5},
      {"browser stop", X(KEY_STOP), sym::kCancel, 0x168, 0xA9},
      // Without a scan code of ours the key symbol alone names the key.
      {"no scan code: a letter", 0, 'q', 0x010, 0x51},
      {"no scan code: Right Ctrl keeps its side", 0, sym::kControlR, 0x11D, 0xA3},
      {"no scan code: next track", 0, sym::kAudioNext, 0x119, 0xB0},
      {"scan code below the X range", 7, sym::kA, 0x01E, 0x41},
  };
  // Keycode 0, and 7 below the X range of 8 and up, leave the symbol alone to decide. Right Ctrl
  // then comes out with virtual key 0xA3 rather than the generic 0x11.
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOf(c.scan, c.symbol), c.code) << c.what;
    const std::optional<HookEvent> release = HookEventFromNative(Release(c.scan, c.symbol));
    ASSERT_TRUE(release.has_value()) << c.what;
    EXPECT_EQ(release->virtual_key, c.virtual_key) << c.what;
  }
}

// 106 picture keys plus 18 media functions, all distinct. Each must map to a keycode and back
// through press, repeat and release with no symbol, and the 9 bits above kScanCodeShift must hold
// the code itself.
TEST(HookEventFromNative, EveryKeyOfThePictureAndEveryMediaKeyComesBackItself) {
  std::set<KeyCode> codes;
  for (const keys::KeyButton& button : keys::kKeyButtons)
    codes.insert(button.code);
  for (const keys::MediaFunction& media : keys::kMediaFunctions)
    codes.insert(media.code);
  ASSERT_EQ(codes.size(), 106u + 18u);

  for (const KeyCode code : codes) {
    const std::optional<uint32_t> scan = NativeScanCodeOf(code);
    ASSERT_TRUE(scan.has_value()) << std::hex << code;
    for (const NativeKeyEvent& event :
         {Press(*scan, sym::kNone), Repeat(*scan, sym::kNone), Release(*scan, sym::kNone)}) {
      const std::optional<HookEvent> hook = HookEventFromNative(event);
      // A key with no press event gives nothing for a press or a repeat; only its release comes
      // through.
      if (!event.release && keys::HasNoPressEvent(code)) {
        EXPECT_FALSE(hook.has_value()) << std::hex << code;
        continue;
      }
      ASSERT_TRUE(hook.has_value()) << std::hex << code;
      EXPECT_EQ(CodeOf(*hook), code);
      EXPECT_EQ((hook->key_data >> key_data::kScanCodeShift) & 0x1FF, code) << std::hex << code;
    }
  }
}

// Each keycode from 0 to 1023 gives either nothing or a named key. The number that give something
// must equal the evdev table's size.
TEST(HookEventFromNative, EveryNativeScanCodeGivesANamedKeyOrNothing) {
  size_t known = 0;
  for (uint32_t scan = 0; scan < 1024; ++scan) {
    const std::optional<HookEvent> hook = HookEventFromNative(Release(scan, sym::kNone));
    if (!hook) continue;
    ++known;
    const keys::KeyInfo& info = keys::KeyInfoOf(CodeOf(*hook));
    EXPECT_TRUE(info.name != nullptr || info.name_text != nullptr) << scan;
  }
  EXPECT_EQ(known, detail::EvdevKeys().size());
}

// A desktop may put any function on any key: no key symbol of ours makes a key no key.
TEST(HookEventFromNative, NoFunctionSymbolLosesAKey) {
  // Any function symbol on any evdev key must still leave a release with a nonzero code.
  for (const detail::EvdevKey& key : detail::EvdevKeys()) {
    for (const detail::KeySymbolVirtualKey& symbol : detail::FunctionKeySymbols()) {
      const std::optional<HookEvent> hook =
          HookEventFromNative(Release(X(key.evdev), symbol.key_symbol));
      ASSERT_TRUE(hook.has_value());
      EXPECT_NE(CodeOf(*hook), 0) << key.evdev << " with " << std::hex << symbol.key_symbol;
    }
  }
}

// Against the recorder tests' Down and Up words: bit 29 (0x20000000) is set while Alt is held, bit
// 30 on repeats and releases, and bit 31 on releases. Alt's own down sets bit 29 without alt_held,
// and its release clears it despite alt_held. A press with no keycode has zero scan bits. Num 5's
// symbol on the A key still gives A, since the keycode decides.
TEST(HookEventFromNative, SetsTheRepeatAndTransitionBitsAndTheAltContext) {
  const struct {
    const char* what;
    NativeKeyEvent event;
    HookEvent hook;
  } cases[] = {
      {"A down", Press(38, sym::kA), {0x41, 0x001E0001}},
      {"A repeated", Repeat(38, sym::kA), {0x41, 0x401E0001}},
      {"A up", Release(38, sym::kA), {0x41, 0xC01E0001}},
      {"A down with Alt", WithAlt(Press(38, sym::kA)), {0x41, 0x201E0001}},
      {"A up with Alt", WithAlt(Release(38, sym::kA)), {0x41, 0xE01E0001}},
      {"Right Ctrl down", Press(105, sym::kControlR), {0x11, 0x011D0001}},
      {"Right Ctrl up", Release(105, sym::kControlR), {0x11, 0xC11D0001}},
      // Alt's own events: down with Alt, up without, whatever the modifier state says.
      {"Alt down", Press(64, sym::kAltL), {0x12, 0x20380001}},
      {"Alt up", WithAlt(Release(64, sym::kAltL)), {0x12, 0xC0380001}},
      {"Right Alt down", Press(108, sym::kLevel3Shift), {0x12, 0x21380001}},
      {"Print Screen up", Release(107, sym::kPrint), {0x2C, 0xC1370001}},
      {"Pause down", Press(127, sym::kPause), {0x13, 0x00450001}},
      {"Num Lock down", Press(77, sym::kNumLock), {0x90, 0x01450001}},
      {"Sys Req up", WithAlt(Release(107, sym::kSysReq)), {0x2C, 0xE0540001}},
      {"no scan code", Press(0, sym::kA), {0x41, 0x00000001}},
      {"Num 5's Num-Lock-off symbol on another key", Press(38, sym::kKpBegin), {0x41, 0x001E0001}},
  };
  for (const auto& c : cases) {
    const std::optional<HookEvent> hook = HookEventFromNative(c.event);
    ASSERT_TRUE(hook.has_value()) << c.what;
    EXPECT_EQ(hook->virtual_key, c.hook.virtual_key) << c.what;
    EXPECT_EQ(hook->key_data, c.hook.key_data) << c.what << std::hex << " got " << hook->key_data;
    // IsRelease and IsAutoRepeat must read the same state back from the data word.
    EXPECT_EQ(IsRelease(*hook), c.event.release) << c.what;
    EXPECT_EQ(IsAutoRepeat(*hook), c.event.auto_repeat) << c.what;
  }
}

// Nothing comes for a keycode with no key of ours, F14, or no keycode with no usable symbol. The
// release half of the desktop's repeat pairs gives nothing, and neither do presses of keys that
// report only a release.
TEST(HookEventFromNative, GivesNothingForEventsTheHookNeverSees) {
  const struct {
    const char* what;
    NativeKeyEvent event;
  } cases[] = {
      {"evdev key without a key of ours", Press(X(KEY_MACRO), sym::kNone)},
      {"keypad = (no record)", Press(X(KEY_KPEQUAL), sym::kNone)},
      {"F14", Press(X(KEY_F14), sym::kF14)},
      {"no scan code, no symbol", Press(0, sym::kNone)},
      {"largest scan code", Press(UINT32_MAX, sym::kNone)},
      {"no scan code, a character with no key", Press(0, sym::kEAcute)},
      {"no scan code, Num 5's Num-Lock-off symbol alone", Press(0, sym::kKpBegin)},
      {"no scan code, a function without a virtual key", Press(0, sym::kPowerOff)},
      // The desktop repeats with release and press pairs; the hook sees the presses only.
      {"release half of an auto-repeat", NativeKeyEvent{38, sym::kA, true, true, false}},
      // Presses the hook is not told of.
      {"Print Screen down", Press(107, sym::kPrint)},
      {"Print Screen repeated", Repeat(107, sym::kPrint)},
      {"Sys Req down", WithAlt(Press(107, sym::kSysReq))},
      {"Korean key down", Press(X(KEY_HANJA), sym::kNone)},
      {"Print symbol without a scan code, down", Press(0, sym::kPrint)},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(HookEventFromNative(c.event).has_value()) << c.what;
}

// Only virtual keys 0x5B, 0x5C and 0x5D give a code, found from the keycode even when the symbol
// is missing. Letters, Shift, Ctrl and Break give nothing on press and release alike.
TEST(LowLevelHookKey, TakesTheWinAndAppKeysOnly) {
  const struct {
    uint32_t scan;
    uint32_t symbol;
    std::optional<KeyCode> code;
  } cases[] = {
      {133, sym::kSuperL, 0x15B},         {134, sym::kSuperR, 0x15C},
      {135, sym::kMenu, 0x15D},           {133, sym::kNone, 0x15B},
      {38, sym::kA, std::nullopt},        {50, sym::kShiftL, std::nullopt},
      {37, sym::kControlL, std::nullopt}, {127, sym::kBreak, std::nullopt},
  };
  for (const auto& c : cases) {
    for (const NativeKeyEvent& event : {Press(c.scan, c.symbol), Release(c.scan, c.symbol)}) {
      const std::optional<HookEvent> hook = HookEventFromNative(event);
      ASSERT_TRUE(hook.has_value()) << c.scan;
      EXPECT_EQ(LowLevelHookKey(*hook), c.code) << c.scan;
    }
  }
  // Virtual keys next to that range, and 0xFF, are refused on the virtual key alone with a zero
  // data word.
  for (const uint8_t vk : {uint8_t{0x5A}, uint8_t{0x5E}, uint8_t{0xFF}})
    EXPECT_FALSE(LowLevelHookKey(HookEvent{vk, 0}).has_value()) << int{vk};
}

}  // namespace
}  // namespace tarvik::platform
