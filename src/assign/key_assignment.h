// What a key does in one on-board profile: a 16-byte record, little-endian.
//    0  u16  kind (AssignKind)
//    2  u16  extra: the repeat count of a macro (kind 4); in a fresh block records 256..264
//            hold 0x0301..0x0309 and 265..273 hold 0x1301..0x1309 here; else 0
//    4  u32  value, by kind: key code (2), text offset (3, 6), macro id (4), media function
//            index (7), editing function index (8); else 0
//    8  u32  colour-key flag: carried unchanged, never set by the program
//   12  u32  reserved, 0
#pragma once

#include <cstdint>

namespace tarvik::assign {

enum AssignKind : uint16_t {
  kKindDefault = 0,    // the key keeps its own function
  kKindDisabled = 1,   // the key does nothing
  kKindKey = 2,        // another key
  kKindLaunch = 3,     // launch a program (text: its path)
  kKindMacro = 4,      // play a macro
  kKindStopMacro = 5,  // stop the playing macro
  kKindText = 6,       // type a text block (text: the text)
  kKindMedia = 7,      // media function
  kKindFunction = 8,   // editing function
};

inline constexpr bool HasText(uint16_t kind) {
  return kind == kKindLaunch || kind == kKindText;
}

struct KeyAssignment {
  uint16_t kind = kKindDefault;
  uint16_t extra = 0;
  uint32_t value = 0;
  uint32_t colour_key = 0;
  uint32_t reserved = 0;
  friend bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};

inline constexpr int kRecordSize = 16;
inline constexpr int kRecordsPerBlock = 512;
inline constexpr int kBlockCount = 4;  // blocks 0..2 are the on-board profiles; 3 is carried
inline constexpr int kRecordCount = kRecordsPerBlock * kBlockCount;  // 2048
inline constexpr int kBlockSize = kRecordsPerBlock * kRecordSize;    // 8192

// Records of the G buttons in a block: 256 + n in bank A, 265 + n in bank B.
inline constexpr int kFirstGRecordBankA = 256;
inline constexpr int kFirstGRecordBankB = 265;

}  // namespace tarvik::assign
