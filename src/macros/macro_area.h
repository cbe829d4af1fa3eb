// The keyboard's macro memory, little-endian, at most 65 535 bytes:
//    0  u16  magic 0x55AA (bytes AA 55)
//    2  u16  total size of the area in bytes
//    4  u16  macro count n
//    6  u16  names flag: 1 when the records carry names
//    8  8    reserved, 0
//   16  n x u16 offset table: offset of macro record k from the start of the area
//   16 + 2n  the records, in list order. Each record:
//        0  u16  action count c
//        2  u8   cycles
//        3  u8   name length L in UTF-16 units (0 without names)
//        4  c x 4 actions
//        4 + 4c  L x 2 name, UTF-16, not terminated (only with names)
// Each action: word 0 bits 0..11 delay / 10 ms, bits 12..14 key type (2 keyboard, 3 consumer,
// 4 generic desktop, 0 none), bit 15 set for a press; bytes 2..3 with the type form the
// key's DeviceKey (type 2: 01 + modifier bit or 02 + usage; types 3, 4: usage LE; 0: 00 00).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "macros/macro_record.h"

namespace tarvik::macros {

inline constexpr uint16_t kMacroAreaMagic = 0x55AA;
inline constexpr std::size_t kMacroAreaHeaderSize = 16;
inline constexpr std::size_t kMaxMacroAreaSize = 65535;

struct MacroAreaSizes {
  std::size_t with_names;
  std::size_t without_names;
};

// The true sizes, even past kMaxMacroAreaSize, so that a capacity check refuses such a list.
// Names count as StoredMacroName gives them and actions up to 2000 per macro.
MacroAreaSizes MacroAreaSizesOf(const MacroList& list);

// How a list goes into a macro memory of `capacity` bytes: with names when they fit, else
// without; it does not fit at all when even the area without names is larger than the
// capacity or than any area can be, or when it holds more than 100 macros. `size` is the size
// of the area that would be written (0 when it does not fit).
struct MacroAreaFit {
  bool fits = false;
  bool with_names = false;
  std::size_t size = 0;
};
MacroAreaFit FitMacroArea(const MacroList& list, std::size_t capacity);

// The area for the list; its size is the matching entry of MacroAreaSizesOf. A list that no
// area can hold (more than 100 macros, or more than kMaxMacroAreaSize bytes, where the size
// field would wrap) gives an empty vector: nothing is to be written. Delays are stored within
// 0..kMaxStoredDelayMs (never wrapped into a short one); a key with no usage, or a keyboard
// page usage above 0xFF, is stored as type 0.
std::vector<uint8_t> BuildMacroArea(const MacroList& list, bool with_names);

// The macros of an area read from the keyboard (ids 1..n by position, new flag 0, names from
// the area or the default names). The area is untrusted: whatever its header, counts and
// offsets say, nothing outside `area` is read, at most 100 macros and 2000 actions each are
// taken, and a record that does not fit becomes an empty macro at its position (so that the
// key tables' references by position keep their meaning). A record fits when its header, all
// c actions and (in an area with names) its L name units lie inside `area`. Macros past the
// part of the offset table inside `area` are left out. A wrong magic gives an empty list.
// The total size field is not trusted either: only the span's own size bounds the reading.
MacroList DecodeMacroArea(std::span<const uint8_t> area);

}  // namespace tarvik::macros
