// A macro as the program keeps it: a name, how often the keyboard plays it per key press,
// and its key presses and releases with the delay after each.
//
// In profile files a macro is a fixed record of 16 512 bytes, little-endian:
//     0  250 x u16  name, UTF-16, terminated (at most 249 characters)
//   500  u8         cycles, 1..255
//   501  u8         reserved, 0
//   502  u32        new flag: 1 while created in the open editor and not yet applied
//   506  u16        id, 1..100, unique in the list; key assignments of kind 4 name it
//   508  u16        action count, 0..2000
//   510  u16        reserved, 0
//   512  2000 x 8   actions; the first `action count` are used
// Each action: i32 delay in ms after it (0..40000), u16 key code, u16 direction (0 press,
// 1 release).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_codes.h"

namespace tarvik::macros {

inline constexpr int kMaxMacros = 100;
inline constexpr int kMaxActions = 2000;
inline constexpr int kMaxDelayMs = 40000;
inline constexpr int kMaxNameLength = 249;
inline constexpr std::size_t kMacroRecordSize = 16512;
inline constexpr std::size_t kMacroActionSize = 8;
// The longest delay the keyboard can hold (4095 steps of 10 ms); the editor stops at 40000.
inline constexpr int kMaxStoredDelayMs = 40950;

enum class Direction : uint16_t { kPress = 0, kRelease = 1 };

struct MacroAction {
  int32_t delay_ms = 0;
  keys::KeyCode key = 0;
  Direction direction = Direction::kPress;
  friend bool operator==(const MacroAction&, const MacroAction&) = default;
};

struct MacroRecord {
  std::u16string name;  // at most kMaxNameLength units
  uint8_t cycles = 1;
  uint32_t new_flag = 0;
  uint16_t id = 0;
  std::vector<MacroAction> actions;  // at most kMaxActions
  friend bool operator==(const MacroRecord&, const MacroRecord&) = default;
};

using MacroList = std::vector<MacroRecord>;

// A name as records and the macro area hold it: up to its first NUL unit, at most 249 units,
// and never ending in the first half of a surrogate pair (a cut there drops that half too).
std::u16string StoredMacroName(std::u16string_view name);

// The fixed 16 512-byte form. Encoding cuts the name as StoredMacroName does and the actions
// to 2000; unused action slots are zero.
void EncodeMacroRecord(const MacroRecord& macro, std::span<uint8_t, kMacroRecordSize> out);
// Decoding stops the name at its terminator or at 249 units, and takes at most 2000 actions
// whatever the count field says. Records come from files, so each action is made sound:
// the delay is kept within 0..kMaxStoredDelayMs and a direction other than 0 reads as a
// release. Cycles, new flag and id are taken as stored.
MacroRecord DecodeMacroRecord(std::span<const uint8_t, kMacroRecordSize> in);

// The 0-based position of the macro with this id, or 0 when none has it. Position 0 and "no
// such macro" look alike here; code that must tell them apart uses FindMacroPosition.
int MacroPositionOf(const MacroList& list, uint16_t id);
// The 0-based position of the first macro with this id, or nothing.
std::optional<int> FindMacroPosition(const MacroList& list, uint16_t id);
// The id of the macro at a position, or 0 outside the list.
uint16_t MacroIdAt(const MacroList& list, int position);

// The language text MACRO_NEW_PREFIX followed by number ("Macro3").
std::u16string DefaultMacroName(int number);
// The first default name (from 1 upward) that no macro of the list has.
std::u16string NextNewMacroName(const MacroList& list);

}  // namespace tarvik::macros
