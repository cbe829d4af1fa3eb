// A profile's key table: 126 three-byte slots in the order of the keyboard's default layout.
// Slot contents written by the program:
//   the default slot's bytes   the key keeps its own function
//   00 00 00                   the key does nothing
//   02 01 bit                  a modifier key
//   02 02 usage                a Keyboard/Keypad page usage
//   03 lo hi                   a Consumer page usage
//   05 01 n                    play the n-th macro of the macro area (0-based)
//   05 02 00                   stop the playing macro
//   05 05 n                    editing function n
#pragma once

#include <array>
#include <cstdint>

#include "assign/default_layout.h"
#include "assign/settings_image.h"
#include "macros/macro_record.h"

namespace tarvik::assign {

using KeyTableBytes = std::array<uint8_t, kLayoutBytes>;

// The key table of block `block` of image over the default layout. Macro assignments are
// written as the macro's position in `macros` (0 when no macro has the id).
KeyTableBytes EncodeKeyTable(int block, const SettingsImage& image,
                             const DefaultLayoutBytes& layout, const macros::MacroList& macros);

// Fills block `block` of image from a key table read from the keyboard: the block is
// initialised, then every slot that differs from the default layout sets the record of its
// key (macro ids are positions + 1).
void DecodeKeyTable(const KeyTableBytes& table, const DefaultLayoutBytes& layout, int block,
                    SettingsImage& image);

}  // namespace tarvik::assign
