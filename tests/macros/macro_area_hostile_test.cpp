// Decoding macro areas the keyboard (or something posing as it) hands back: whatever the bytes
// say, nothing outside the area is read and the results stay within the limits. Every area is
// held in a buffer of exactly its own size so that address sanitizer builds catch a stray read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "macro_test_support.h"
#include "macros/macro_area.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

using testing::kKeyA;
using testing::Macro;
using testing::Press;
using testing::Release;
using testing::Taps;
using Bytes = std::vector<uint8_t>;

class MacroAreaHostileTest : public ::testing::Test {
 protected:
  void SetUp() override { text::ResetLanguageTexts(); }
};

MacroRecord EmptyMacroAt(std::size_t position) {
  return Macro(DefaultMacroName(static_cast<int>(position + 1)), {}, 1,
               static_cast<uint16_t>(position + 1));
}

void Put16(Bytes& area, std::size_t at, uint16_t value) {
  area.at(at) = static_cast<uint8_t>(value);
  area.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

uint16_t Get16(const Bytes& area, std::size_t at) {
  return static_cast<uint16_t>(area.at(at) | (area.at(at + 1) << 8));
}

// A header for n macros with room for `size` bytes in all; the records are up to the caller.
Bytes Header(std::size_t size, uint16_t count, bool with_names) {
  Bytes area(size, 0);
  Put16(area, 0, kMacroAreaMagic);
  Put16(area, 2, static_cast<uint16_t>(size));
  Put16(area, 4, count);
  Put16(area, 6, with_names ? 1 : 0);
  return area;
}

MacroList ThreeMacros() {
  return {Macro(u"First", {Press(kKeyA, 50), Release(kKeyA, 0)}, 2), Macro(u"Second", Taps(5), 3),
          Macro(u"Third", {Press(0x120, 10)}, 4)};
}

TEST_F(MacroAreaHostileTest, AreaTruncatedAtEveryLength) {
  const Bytes full = BuildMacroArea(ThreeMacros(), true);
  const MacroList whole = DecodeMacroArea(full);
  ASSERT_EQ(whole.size(), 3u);
  // Each record ends where the next one starts.
  const std::size_t record_ends[] = {Get16(full, 18), Get16(full, 20), full.size()};

  for (std::size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    const MacroList read = DecodeMacroArea(cut);
    const std::size_t table_entries = length < 16 ? 0 : (length - 16) / 2;
    ASSERT_EQ(read.size(), std::min<std::size_t>(3, table_entries));
    for (std::size_t k = 0; k < read.size(); ++k) {
      EXPECT_EQ(read[k], record_ends[k] <= length ? whole[k] : EmptyMacroAt(k)) << "macro " << k;
    }
  }
}

TEST_F(MacroAreaHostileTest, WrongMagicOrShortHeaderGivesNoMacros) {
  const Bytes valid = BuildMacroArea(ThreeMacros(), true);
  Bytes swapped = valid;
  std::swap(swapped[0], swapped[1]);
  Bytes zeroed = valid;
  zeroed[0] = 0;
  const Bytes cases[] = {{}, {0xAA}, {0xAA, 0x55}, swapped, zeroed};
  for (const Bytes& area : cases)
    EXPECT_TRUE(DecodeMacroArea(area).empty());
}

TEST_F(MacroAreaHostileTest, HugeMacroCountsAreBounded) {
  // Every offset is 0, so every record would start at the magic: 21 930 actions, no room.
  Bytes area = Header(kMaxMacroAreaSize, 0xFFFF, false);
  MacroList read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 100u);
  for (std::size_t k = 0; k < read.size(); ++k)
    EXPECT_EQ(read[k], EmptyMacroAt(k));

  // Only as many macros as the offset table inside the area names.
  area = Header(21, 0xFFFF, false);
  EXPECT_EQ(DecodeMacroArea(area).size(), 2u);

  // 300 entries all naming one sound record: still only 100 macros, each a copy of it.
  const std::size_t record_at = 16 + 2 * 300;
  area = Header(record_at + 8, 300, true);
  for (std::size_t k = 0; k < 300; ++k)
    Put16(area, 16 + 2 * k, static_cast<uint16_t>(record_at));
  const Bytes record = {0x01, 0x00, 0x07, 0x00, 0x05, 0xA0, 0x02, 0x04};
  std::copy(record.begin(), record.end(), area.begin() + record_at);
  read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 100u);
  MacroRecord expected = Macro(u"", {Press(kKeyA, 50)}, 7);
  for (std::size_t k = 0; k < read.size(); ++k) {
    expected.id = static_cast<uint16_t>(k + 1);
    expected.name = DefaultMacroName(static_cast<int>(k + 1));
    EXPECT_EQ(read[k], expected);
  }
}

TEST_F(MacroAreaHostileTest, ABrokenRecordBecomesAnEmptyMacroAtItsPosition) {
  const Bytes valid = BuildMacroArea(ThreeMacros(), true);
  const MacroList whole = DecodeMacroArea(valid);
  const std::size_t second_at = Get16(valid, 18);
  const std::size_t third_at = Get16(valid, 20);

  struct Damage {
    const char* what;
    std::size_t at;
    uint16_t value;
    bool one_byte;
    std::size_t broken;
  };
  const Damage damages[] = {
      {"offset far past the end", 18, 0xFFFF, false, 1},
      {"offset at the end", 18, static_cast<uint16_t>(valid.size()), false, 1},
      {"offset leaving no room for the record header", 20, static_cast<uint16_t>(valid.size() - 3),
       false, 2},
      {"huge action count", second_at, 0xFFFF, false, 1},
      {"one action more than the area holds", third_at, 2, false, 2},
      {"name length past the end", third_at + 3, 0xFF, true, 2},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bytes area = valid;
    if (d.one_byte) {
      area.at(d.at) = static_cast<uint8_t>(d.value);
    } else {
      Put16(area, d.at, d.value);
    }
    const MacroList read = DecodeMacroArea(area);
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(read[k], k == d.broken ? EmptyMacroAt(k) : whole[k]) << "macro " << k;
    }
  }
}

TEST_F(MacroAreaHostileTest, ActionsAndNamesPastTheLimitsAreCut) {
  // One record of 2500 actions and a 255-unit name, all inside the area.
  const std::size_t actions = 2500;
  const std::size_t record_at = 18;
  const std::size_t name_at = record_at + 4 + 4 * actions;
  Bytes area = Header(name_at + 2 * 255, 1, true);
  Put16(area, 16, static_cast<uint16_t>(record_at));
  Put16(area, record_at, static_cast<uint16_t>(actions));
  area[record_at + 2] = 1;
  area[record_at + 3] = 255;
  for (std::size_t i = 0; i < actions; ++i) {
    Put16(area, record_at + 4 + 4 * i, 0xA005);
    Put16(area, record_at + 6 + 4 * i, 0x0402);
  }
  for (std::size_t i = 0; i < 255; ++i)
    Put16(area, name_at + 2 * i, u'n');

  const MacroList read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].actions, std::vector<MacroAction>(2000, Press(kKeyA, 50)));
  EXPECT_EQ(read[0].name, std::u16string(249, u'n'));
}

TEST_F(MacroAreaHostileTest, NameUnitsCountOnlyInAnAreaWithNames) {
  // The record claims a 6-unit name, but the header says the area carries none.
  Bytes area = Header(26, 1, false);
  Put16(area, 16, 18);
  const Bytes record = {0x01, 0x00, 0x01, 0x06, 0x05, 0xA0, 0x02, 0x04};
  std::copy(record.begin(), record.end(), area.begin() + 18);
  MacroList read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], Macro(u"Macro1", {Press(kKeyA, 50)}, 1, 1));

  // A stored name that is only NUL units is no name.
  area = Header(30, 1, true);
  Put16(area, 16, 18);
  area[20] = 1;
  area[21] = 4;
  read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], EmptyMacroAt(0));
}

}  // namespace
}  // namespace tarvik::macros
