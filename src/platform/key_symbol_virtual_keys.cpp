// X key symbols to Windows virtual keys. Only symbols whose virtual key the key tables know are
// listed (as a key's own or Num-Lock-off virtual key). The modifiers give their side's virtual
// key; the thread hook's generic form is made later.
#include <algorithm>

#include "platform/native_key_tables.h"

namespace tarvik::platform::detail {
namespace {

// clang-format off
constexpr KeySymbolVirtualKey kFunctionSymbols[] = {
    {0xFF08, 0x08},  // BackSpace
    {0xFF09, 0x09},  // Tab
    {0xFE20, 0x09},  // ISO_Left_Tab (Shift+Tab)
    {0xFF0D, 0x0D},  // Return
    {0xFF13, 0x13},  // Pause
    {0xFF14, 0x91},  // Scroll_Lock
    {0xFF15, 0x2C},  // Sys_Req (Alt+Print)
    {0xFF1B, 0x1B},  // Escape
    {0xFFFF, 0x2E},  // Delete
    {0xFF50, 0x24},  // Home
    {0xFF51, 0x25},  // Left
    {0xFF52, 0x26},  // Up
    {0xFF53, 0x27},  // Right
    {0xFF54, 0x28},  // Down
    {0xFF55, 0x21},  // Prior
    {0xFF56, 0x22},  // Next
    {0xFF57, 0x23},  // End
    {0xFF61, 0x2C},  // Print
    {0xFF63, 0x2D},  // Insert
    {0xFF67, 0x5D},  // Menu
    {0xFF6B, 0x03},  // Break (Ctrl+Pause)
    {0xFF7F, 0x90},  // Num_Lock
    {0xFF8D, 0x0D},  // KP_Enter
    {0xFF95, 0x24},  // KP_Home
    {0xFF96, 0x25},  // KP_Left
    {0xFF97, 0x26},  // KP_Up
    {0xFF98, 0x27},  // KP_Right
    {0xFF99, 0x28},  // KP_Down
    {0xFF9A, 0x21},  // KP_Prior
    {0xFF9B, 0x22},  // KP_Next
    {0xFF9C, 0x23},  // KP_End
    {0xFF9D, 0x0C},  // KP_Begin
    {0xFF9E, 0x2D},  // KP_Insert
    {0xFF9F, 0x2E},  // KP_Delete
    {0xFFAA, 0x6A},  // KP_Multiply
    {0xFFAB, 0x6B},  // KP_Add
    {0xFFAD, 0x6D},  // KP_Subtract
    {0xFFAE, 0x6E},  // KP_Decimal
    {0xFFAF, 0x6F},  // KP_Divide
    {0xFFB0, 0x60}, {0xFFB1, 0x61}, {0xFFB2, 0x62}, {0xFFB3, 0x63}, {0xFFB4, 0x64},  // KP_0..KP_4
    {0xFFB5, 0x65}, {0xFFB6, 0x66}, {0xFFB7, 0x67}, {0xFFB8, 0x68}, {0xFFB9, 0x69},  // KP_5..KP_9
    {0xFFBE, 0x70}, {0xFFBF, 0x71}, {0xFFC0, 0x72}, {0xFFC1, 0x73}, {0xFFC2, 0x74},  // F1..F5
    {0xFFC3, 0x75}, {0xFFC4, 0x76}, {0xFFC5, 0x77}, {0xFFC6, 0x78}, {0xFFC7, 0x79},  // F6..F10
    {0xFFC8, 0x7A}, {0xFFC9, 0x7B}, {0xFFCA, 0x7C},                                  // F11..F13
    {0xFFE1, 0xA0},  // Shift_L
    {0xFFE2, 0xA1},  // Shift_R
    {0xFFE3, 0xA2},  // Control_L
    {0xFFE4, 0xA3},  // Control_R
    {0xFFE5, 0x14},  // Caps_Lock
    {0xFFE9, 0xA4},  // Alt_L
    {0xFFEA, 0xA5},  // Alt_R
    {0xFE03, 0xA5},  // ISO_Level3_Shift (AltGr on the right Alt key)
    {0xFFEB, 0x5B},  // Super_L
    {0xFFEC, 0x5C},  // Super_R
    {0x1008FF11, 0xAE},  // XF86AudioLowerVolume
    {0x1008FF12, 0xAD},  // XF86AudioMute
    {0x1008FF13, 0xAF},  // XF86AudioRaiseVolume
    {0x1008FF14, 0xB3},  // XF86AudioPlay
    {0x1008FF31, 0xB3},  // XF86AudioPause
    {0x1008FF15, 0xB2},  // XF86AudioStop
    {0x1008FF16, 0xB1},  // XF86AudioPrev
    {0x1008FF17, 0xB0},  // XF86AudioNext
    {0x1008FF18, 0xAC},  // XF86HomePage
    {0x1008FF19, 0xB4},  // XF86Mail
    {0x1008FF1B, 0xAA},  // XF86Search
    {0x1008FF1D, 0xB7},  // XF86Calculator
    {0x1008FF26, 0xA6},  // XF86Back
    {0x1008FF27, 0xA7},  // XF86Forward
    {0x1008FF28, 0xA9},  // XF86Stop
    {0x1008FF2F, 0x5F},  // XF86Sleep
    {0x1008FF30, 0xAB},  // XF86Favorites
    {0x1008FF32, 0xB5},  // XF86AudioMedia
    {0x1008FF33, 0xB6},  // XF86MyComputer
    {0x1008FF73, 0xA8},  // XF86Reload
    {0x1008FF81, 0xB5},  // XF86Tools (the media player key)
};
// clang-format on

constexpr uint32_t kSpaceSymbol = 0x20;

}  // namespace

std::span<const KeySymbolVirtualKey> FunctionKeySymbols() {
  return kFunctionSymbols;
}

std::optional<uint8_t> VirtualKeyOfFunctionSymbol(uint32_t key_symbol) {
  const auto* found = std::find_if(
      std::begin(kFunctionSymbols), std::end(kFunctionSymbols),
      [key_symbol](const KeySymbolVirtualKey& row) { return row.key_symbol == key_symbol; });
  if (found == std::end(kFunctionSymbols)) return std::nullopt;
  return found->virtual_key;
}

std::optional<uint8_t> VirtualKeyOfCharacterSymbol(uint32_t key_symbol) {
  // Latin-1 symbols are the characters' own codes; a letter's virtual key is its capital.
  if (key_symbol >= 'a' && key_symbol <= 'z') return static_cast<uint8_t>(key_symbol - 'a' + 'A');
  if ((key_symbol >= 'A' && key_symbol <= 'Z') || (key_symbol >= '0' && key_symbol <= '9') ||
      key_symbol == kSpaceSymbol) {
    return static_cast<uint8_t>(key_symbol);
  }
  return std::nullopt;
}

}  // namespace tarvik::platform::detail
