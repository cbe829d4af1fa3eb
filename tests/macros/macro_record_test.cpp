// The 16 512-byte macro record of profile files, names, positions and ids.
#include "macros/macro_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "macro_test_support.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

using testing::kKeyA;
using testing::Macro;
using testing::Press;
using testing::Release;
using testing::Taps;
using Block = std::array<uint8_t, kMacroRecordSize>;
using Bytes = std::vector<uint8_t>;

class MacroRecordTest : public ::testing::Test {
 protected:
  // Resets the language texts before every test so the name checks below start from the same texts
  // whatever ran earlier.
  void SetUp() override { text::ResetLanguageTexts(); }
};

// Fills with 0xEE first, so any byte the encoder fails to write shows up as nonzero in the checks
// that follow.
Block Encoded(const MacroRecord& macro) {
  Block block;
  block.fill(0xEE);  // encoding must set every byte
  EncodeMacroRecord(macro, block);
  return block;
}

Bytes Slice(const Block& block, std::size_t at, std::size_t length) {
  return Bytes(block.begin() + static_cast<std::ptrdiff_t>(at),
               block.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// Traced from the expectations: the name is UTF-16 little-endian from offset 0, cycles is at 500,
// new_flag is four bytes at 502, and id 0x0102 is at 506 as 02 01. The action count is at 508, and
// actions start at 512. Each action is 8 bytes: a four-byte delay (40000 is 40 9C 00 00), a
// two-byte key and a two-byte direction, 1 for the release and 0 for the press.
TEST_F(MacroRecordTest, EncodesFieldsAtTheirOffsetsAndReadsThemBack) {
  MacroRecord macro = Macro(u"Ab", {Release(kKeyA, 40000), Press(0x11D, 50)}, 3, 0x0102);
  macro.new_flag = 1;
  const Block block = Encoded(macro);

  EXPECT_EQ(Slice(block, 0, 6), (Bytes{'A', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(Slice(block, 500, 12),
            (Bytes{0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Slice(block, 512, 16), (Bytes{0x40, 0x9C, 0x00, 0x00, 0x1E, 0x00, 0x01, 0x00,  //
                                          0x32, 0x00, 0x00, 0x00, 0x1D, 0x01, 0x00, 0x00}));
  // Everything else, unused name units and action slots included, is zero.
  Block rest = block;
  // Clears the four written name bytes, the header and the two used action slots; every remaining
  // byte must then be zero, proving the encoder zeroed the rest.
  for (std::size_t at : {0, 1, 2, 3})
    rest[at] = 0;
  std::fill(rest.begin() + 500, rest.begin() + 512 + 16, uint8_t{0});
  EXPECT_EQ(std::count(rest.begin(), rest.end(), uint8_t{0}), static_cast<long>(kMacroRecordSize));

  EXPECT_EQ(DecodeMacroRecord(block), macro);
}

// Uses the largest values the record holds: 249 name units, 2000 actions and cycles 255, with the
// last action carrying kMaxStoredDelayMs. All must come back unchanged.
TEST_F(MacroRecordTest, FullRecordRoundTrips) {
  MacroRecord macro = Macro(std::u16string(249, u'\u00e9'), Taps(2000), 255, 100);
  macro.actions.back() = Press(0x15F, kMaxStoredDelayMs);
  EXPECT_EQ(DecodeMacroRecord(Encoded(macro)), macro);
}

// 300 name units are cut to 249, leaving unit 249 (bytes 498-499) as the zero terminator. 2500
// actions are cut to 2000, stored as D0 07 in the count field at 508.
TEST_F(MacroRecordTest, EncodingCutsNamesAndActionsToTheLimits) {
  const MacroRecord macro = Macro(std::u16string(300, u'x'), Taps(2500));
  const Block block = Encoded(macro);
  EXPECT_EQ(Slice(block, 2 * 248, 4), (Bytes{'x', 0, 0, 0}));  // unit 249 terminates
  EXPECT_EQ(Slice(block, 508, 2), (Bytes{0xD0, 0x07}));
  const MacroRecord read = DecodeMacroRecord(block);
  EXPECT_EQ(read.name, std::u16string(249, u'x'));
  EXPECT_EQ(read.actions, Taps(2000));
}

// A hand-made block with a 250-unit name and no terminator, an action count of 65 535, and delays
// out of range, so decoding must clamp what the file says.
TEST_F(MacroRecordTest, DecodingMakesFileContentSound) {
  Block block{};
  for (std::size_t i = 0; i < 250; ++i)
    block[2 * i] = 'y';  // no terminator at all
  block[508] = 0xFF;     // action count 65 535
  block[509] = 0xFF;
  // Writes one 8-byte slot: the delay little-endian at its start, key 0x1E at +4, and the
  // direction's low byte at +6.
  const auto put_action = [&block](std::size_t index, int32_t delay, uint16_t direction) {
    const std::size_t at = 512 + 8 * index;
    for (std::size_t i = 0; i < 4; ++i) {
      block[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(delay) >> (8 * i));
    }
    block[at + 4] = 0x1E;
    block[at + 6] = static_cast<uint8_t>(direction);
  };
  put_action(0, -5, 0);
  put_action(1, 50000, 7);
  put_action(2, 40950, 1);

  // The name stops at 249 units and the count is capped at 2000. A delay of -5 becomes 0, 50000
  // becomes kMaxStoredDelayMs, and 40950 is kept. Direction 7 reads as a release, like 1. All-zero
  // slots read as Press(0, 0).
  const MacroRecord read = DecodeMacroRecord(block);
  EXPECT_EQ(read.name, std::u16string(249, u'y'));
  ASSERT_EQ(read.actions.size(), 2000u);
  EXPECT_EQ(read.actions[0], Press(kKeyA, 0));
  EXPECT_EQ(read.actions[1], Release(kKeyA, kMaxStoredDelayMs));
  EXPECT_EQ(read.actions[2], Release(kKeyA, 40950));
  EXPECT_EQ(read.actions[3], Press(0, 0));
}

// StoredMacroName keeps at most 249 units and stops at the first NUL. It drops a surrogate pair
// whole rather than keep half of it: 248 units plus a pair would be 250, so the pair goes and 248
// remain. Encoding must give the same name.
TEST_F(MacroRecordTest, StoredNames) {
  const std::u16string smile = u"\U0001F600";
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string stored;
  };
  const Case cases[] = {
      {"short", u"Macro7", u"Macro7"},
      {"empty", u"", u""},
      {"exactly 249", std::u16string(249, u'a'), std::u16string(249, u'a')},
      {"too long", std::u16string(250, u'a'), std::u16string(249, u'a')},
      {"up to a NUL", std::u16string(u"ab\0cd", 5), u"ab"},
      {"pair that fits", std::u16string(247, u'a') + smile, std::u16string(247, u'a') + smile},
      {"pair across the cut", std::u16string(248, u'a') + smile, std::u16string(248, u'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StoredMacroName(c.name), c.stored);
    EXPECT_EQ(DecodeMacroRecord(Encoded(Macro(c.name, {}))).name, c.stored);
  }
}

// Positions are found by id value, not by index. An absent id (7, or 0) gives no position, and
// MacroPositionOf then gives 0. MacroIdAt gives 0 for any index outside the list, on an empty list
// too.
TEST_F(MacroRecordTest, PositionsAndIds) {
  const MacroList list = {Macro(u"a", {}, 1, 5), Macro(u"b", {}, 1, 2), Macro(u"c", {}, 1, 9)};
  struct Case {
    uint16_t id;
    std::optional<int> position;
    int position_or_zero;
  };
  const Case cases[] = {
      {5, 0, 0}, {2, 1, 1}, {9, 2, 2}, {7, std::nullopt, 0}, {0, std::nullopt, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(FindMacroPosition(list, c.id), c.position);
    EXPECT_EQ(MacroPositionOf(list, c.id), c.position_or_zero);
  }
  EXPECT_EQ(MacroIdAt(list, 0), 5);
  EXPECT_EQ(MacroIdAt(list, 2), 9);
  for (int outside : {-1, 3, 1000})
    EXPECT_EQ(MacroIdAt(list, outside), 0) << outside;
  EXPECT_EQ(MacroIdAt({}, 0), 0);
}

// NextNewMacroName takes the smallest n whose "Macro<n>" is not in the list. Matching is exact, so
// "macro1" and "Macro1 " leave Macro1 free.
TEST_F(MacroRecordTest, DefaultAndNewNames) {
  EXPECT_EQ(DefaultMacroName(1), u"Macro1");
  EXPECT_EQ(DefaultMacroName(100), u"Macro100");

  const auto named = [](std::vector<std::u16string> names) {
    MacroList list;
    for (auto& name : names)
      list.push_back(Macro(std::move(name), {}));
    return list;
  };
  EXPECT_EQ(NextNewMacroName({}), u"Macro1");
  EXPECT_EQ(NextNewMacroName(named({u"Macro1", u"Macro3"})), u"Macro2");
  EXPECT_EQ(NextNewMacroName(named({u"Macro2", u"Macro1", u"Macro3"})), u"Macro4");
  EXPECT_EQ(NextNewMacroName(named({u"macro1", u"Macro1 ", u"Fire"})), u"Macro1");
}

}  // namespace
}  // namespace tarvik::macros
