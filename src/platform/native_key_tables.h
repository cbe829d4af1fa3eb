// The tables behind native_key_event.h: evdev key codes to key codes, and X key symbols to
// Windows virtual keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "keys/key_codes.h"

namespace tarvik::platform::detail {

struct EvdevKey {
  uint16_t evdev;
  keys::KeyCode code;
};
// Every evdev key that has a key of ours; a key may come from more than one.
std::span<const EvdevKey> EvdevKeys();
// The key of an evdev key code; 0 = none.
keys::KeyCode KeyCodeOfEvdev(uint32_t evdev);

struct KeySymbolVirtualKey {
  uint32_t key_symbol;
  uint8_t virtual_key;
};
// Key symbols that name a function (not a character), with the virtual key of that function.
std::span<const KeySymbolVirtualKey> FunctionKeySymbols();
std::optional<uint8_t> VirtualKeyOfFunctionSymbol(uint32_t key_symbol);
// Letters, digits and space: the virtual key of the character's key on a US layout. Used only
// when the event has no scan code of ours.
std::optional<uint8_t> VirtualKeyOfCharacterSymbol(uint32_t key_symbol);

// Key symbols that change the key, not only the virtual key.
inline constexpr uint32_t kSysReqSymbol = 0xFF15;
inline constexpr uint32_t kBreakSymbol = 0xFF6B;

}  // namespace tarvik::platform::detail
