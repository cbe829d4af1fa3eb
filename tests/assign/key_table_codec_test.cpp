// Key tables: each kind of assignment as the slot bytes the keyboard gets, and back.
#include <gtest/gtest.h>

#include "assign/key_table_codec.h"
#include "keys/key_codes.h"

namespace tarvik::assign {
namespace {

using keys::KeyIndexOf;

constexpr keys::KeyCode kKeyA = 0x01E;
constexpr keys::KeyCode kKeyB = 0x030;

// The slot of the default layout whose key is `code`.
std::size_t SlotOfKey(keys::KeyCode code) {
  // Each slot is three bytes of the layout. Returns kLayoutSlots when no slot maps to the code,
  // which the caller's ASSERT_LT catches.
  for (std::size_t s = 0; s < kLayoutSlots; ++s) {
    const keys::DeviceKey key = {kCompiledDefaultLayout[3 * s], kCompiledDefaultLayout[3 * s + 1],
                                 kCompiledDefaultLayout[3 * s + 2]};
    if (keys::KeyCodeOfDeviceKey(key) == code) return s;
  }
  return kLayoutSlots;
}

macros::MacroList ThreeMacros() {
  // The ids are 10, 11 and 12, so list positions and ids never coincide.
  macros::MacroList list(3);
  for (int i = 0; i < 3; ++i)
    list[i].id = static_cast<uint16_t>(10 + i);
  return list;
}

TEST(KeyTableCodec, AllDefaultBlockEncodesToTheDefaultLayout) {
  SettingsImage image;
  image.InitialiseBlock(1);
  // A fully initialised block must encode byte for byte to the layout it was given.
  EXPECT_EQ(EncodeKeyTable(1, image, kCompiledDefaultLayout, {}), kCompiledDefaultLayout);
}

struct SlotCase {
  const char* name;
  KeyAssignment assignment;
  std::array<uint8_t, 3> slot;  // {} = the default slot of key B
  KeyAssignment decoded;
};

// Each case sets key B's record in block 2, encodes it, checks B's three slot bytes, then decodes
// the table into block 0 of a fresh image.
TEST(KeyTableCodec, EachKindTravelsAsItsSlotBytesAndComesBack) {
  const std::size_t slot_b = SlotOfKey(kKeyB);
  ASSERT_LT(slot_b, kLayoutSlots);
  // B's slot in the default layout; cases that write nothing of their own expect these bytes.
  const std::array<uint8_t, 3> default_b = {kCompiledDefaultLayout[3 * slot_b],
                                            kCompiledDefaultLayout[3 * slot_b + 1],
                                            kCompiledDefaultLayout[3 * slot_b + 2]};
  // The decoded record differs from the one written wherever the bytes cannot carry more. A
  // macro's middle field is lost and its id becomes position + 1: id 12 is third and reads 3,
  // while unknown id 99 reads 1. Launch reads back as default, and a key without a usage or a text
  // block reads as disabled.
  const SlotCase cases[] = {
      {"key A", {kKindKey, 0, kKeyA}, {0x02, 0x02, 0x04}, {kKindKey, 0, kKeyA}},
      {"Right Win", {kKindKey, 0, 0x15C}, {0x02, 0x01, 0x80}, {kKindKey, 0, 0x15C}},
      {"Ctrl", {kKindKey, 0, 0x01D}, {0x02, 0x01, 0x01}, {kKindKey, 0, 0x01D}},
      {"key without a keyboard usage", {kKindKey, 0, 0x15F}, {0x02, 0x02, 0x00}, {kKindDisabled}},
      {"Mute", {kKindMedia, 0, 7}, {0x03, 0xE2, 0x00}, {kKindMedia, 0, 7}},
      {"third macro", {kKindMacro, 5, 12}, {0x05, 0x01, 0x02}, {kKindMacro, 0, 3}},
      {"unknown macro id", {kKindMacro, 1, 99}, {0x05, 0x01, 0x00}, {kKindMacro, 0, 1}},
      {"stop macro", {kKindStopMacro}, {0x05, 0x02, 0x00}, {kKindStopMacro}},
      {"editing function", {kKindFunction, 0, 9}, {0x05, 0x05, 0x09}, {kKindFunction, 0, 9}},
      {"disabled", {kKindDisabled}, {0x00, 0x00, 0x00}, {kKindDisabled}},
      {"launch program", {kKindLaunch, 0, 0}, default_b, {kKindDefault}},
      {"text block", {kKindText, 0, 0}, {0x00, 0x00, 0x00}, {kKindDisabled}},
      // The key's own function, assigned explicitly, is the default slot and reads as kind 0.
      {"B as itself", {kKindKey, 0, kKeyB}, default_b, {kKindDefault}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsImage image;
    image.InitialiseBlock(2);
    image.SetRecord(2, KeyIndexOf(kKeyB), c.assignment);
    const KeyTableBytes table = EncodeKeyTable(2, image, kCompiledDefaultLayout, ThreeMacros());
    EXPECT_EQ(table[3 * slot_b], c.slot[0]);
    EXPECT_EQ(table[3 * slot_b + 1], c.slot[1]);
    EXPECT_EQ(table[3 * slot_b + 2], c.slot[2]);

    SettingsImage back;
    // Decoding into a different block number from the one encoded shows the table carries no block
    // of its own.
    DecodeKeyTable(table, kCompiledDefaultLayout, 0, back);
    EXPECT_EQ(back.Record(0, KeyIndexOf(kKeyB)), c.decoded);
  }
}

TEST(KeyTableCodec, DecodingInitialisesTheBlockAndKeepsTheOtherBlocks) {
  SettingsImage image;
  image.SetRecord(0, KeyIndexOf(kKeyA), {kKindDisabled});
  image.SetRecord(1, KeyIndexOf(kKeyA), {kKindDisabled});
  // Block 0 is set to its initial values, so A's disabled record there is overwritten.
  DecodeKeyTable(kCompiledDefaultLayout, kCompiledDefaultLayout, 0, image);
  EXPECT_EQ(image.Record(0, KeyIndexOf(kKeyA)), KeyAssignment{});
  // Records beyond the key records also come back with their initial values, for example 256 and
  // 273.
  EXPECT_EQ(image.Record(0, 256), (KeyAssignment{kKindDefault, 0x0301}));
  EXPECT_EQ(image.Record(0, 273), (KeyAssignment{kKindDefault, 0x1309}));
  // Block 1 is not touched by decoding into block 0.
  EXPECT_EQ(image.Record(1, KeyIndexOf(kKeyA)), KeyAssignment{kKindDisabled});
}

TEST(KeyTableCodec, SlotsWithoutAKeyAreNeverChanged) {
  SettingsImage image;
  // Every record of block 0 is disabled, so any slot that has a key would change.
  for (int r = 0; r < kRecordsPerBlock; ++r)
    image.SetRecord(0, r, {kKindDisabled});
  const KeyTableBytes table = EncodeKeyTable(0, image, kCompiledDefaultLayout, {});
  // Slots 0..5 carry 05 00 00 and slots 6, 7 carry 00 00 00 in the default layout.
  for (std::size_t s : {0u, 5u, 6u, 7u}) {
    EXPECT_EQ(table[3 * s], kCompiledDefaultLayout[3 * s]) << s;
  }
  // Slot 8 has a key, and disabled encodes as three zero bytes.
  EXPECT_EQ(table[3 * 8], 0x00);  // slot 8 has a key: disabled
}

}  // namespace
}  // namespace tarvik::assign
