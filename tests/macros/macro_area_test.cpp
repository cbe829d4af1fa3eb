// The macro area as the keyboard stores it: golden bytes, action encodings, sizes and limits.
#include "macros/macro_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "keys/key_codes.h"
#include "macro_test_support.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

using testing::kKeyA;
using testing::Macro;
using testing::Press;
using testing::Release;
using testing::Taps;
using Bytes = std::vector<uint8_t>;

// Each test starts from reset language texts, because decoded records without a stored name are
// compared with default names such as u"Macro1" and with DefaultMacroName.
class MacroAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { text::ResetLanguageTexts(); }
};

// A single macro that presses A, waits 50 ms and releases it. The two golden-byte tests below
// encode it with and without names.
MacroList OneMacro1() {
  return {Macro(u"Macro1", {Press(kKeyA, 50), Release(kKeyA, 0)})};
}

// An empty list still yields the 16-byte header. It holds the magic bytes, a size of 16, a count
// of 0 and a names flag of 1, followed by eight zero bytes. Decoding that header gives back no
// macros.
TEST_F(MacroAreaTest, EmptyListIsTheBareHeader) {
  const MacroAreaSizes sizes = MacroAreaSizesOf({});
  EXPECT_EQ(sizes.with_names, 16u);
  EXPECT_EQ(sizes.without_names, 16u);
  EXPECT_EQ(BuildMacroArea({}, true),
            (Bytes{0xAA, 0x55, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(DecodeMacroArea(BuildMacroArea({}, true)).empty());
}

// The layout is a 16-byte header, one 2-byte offset per macro (here 0x12 = 18, right after the
// table), and a 4-byte record header holding action count 2, cycles 1 and name length 6. After
// that come 4 bytes per action and then the name in little-endian UTF-16. The total is 16 + 2 + 4
// + 8 + 12 = 42 = 0x2A.
TEST_F(MacroAreaTest, OneMacroWithNames) {
  const Bytes expected = {0xAA, 0x55, 0x2A, 0x00, 0x01, 0x00, 0x01, 0x00, 0,   0, 0,   0,
                          0,    0,    0,    0,     // header
                          0x12, 0x00,              // offset table
                          0x02, 0x00, 0x01, 0x06,  // record header
                          0x05, 0xA0, 0x02, 0x04,  // A press, 50 ms
                          0x00, 0x20, 0x02, 0x04,  // A release
                          'M',  0,    'a',  0,    'c',  0,    'r',  0,    'o', 0, '1', 0};
  EXPECT_EQ(MacroAreaSizesOf(OneMacro1()).with_names, 42u);
  EXPECT_EQ(BuildMacroArea(OneMacro1(), true), expected);
}

// Without names, the header's flag word is 0, the record's name-length byte is 0 and no name units
// follow. That makes the area 42 - 12 = 30 = 0x1E bytes.
TEST_F(MacroAreaTest, OneMacroWithoutNames) {
  const Bytes expected = {0xAA, 0x55, 0x1E, 0x00, 0x01, 0x00, 0x00, 0x00,
                          0,    0,    0,    0,    0,    0,    0,    0,  // header
                          0x12, 0x00,                                   // offset table
                          0x02, 0x00, 0x01, 0x00,                       // no name length
                          0x05, 0xA0, 0x02, 0x04,                       // A press, 50 ms
                          0x00, 0x20, 0x02, 0x04};                      // A release
  EXPECT_EQ(MacroAreaSizesOf(OneMacro1()).without_names, 30u);
  EXPECT_EQ(BuildMacroArea(OneMacro1(), false), expected);
}

// An area without names keeps actions and cycles only. On reading, each macro takes its position
// for both name and id, so ids 17 and 3 come back as 1 and 2.
TEST_F(MacroAreaTest, AreaWithoutNamesReadsBackNamedByPosition) {
  MacroList list = {Macro(u"Fire", {Press(kKeyA, 50), Release(kKeyA, 0)}, 2, 17),
                    Macro(u"Jump", {Press(0x039, 0)}, 5, 3)};
  const MacroList read = DecodeMacroArea(BuildMacroArea(list, false));
  ASSERT_EQ(read.size(), 2u);
  list[0].name = u"Macro1";
  list[0].id = 1;
  list[1].name = u"Macro2";
  list[1].id = 2;
  EXPECT_EQ(read, list);
}

// The round trip covers non-ASCII names, one of them with a surrogate pair, an empty name, 255
// cycles, a 40000 ms delay and an empty action list.
TEST_F(MacroAreaTest, SeveralMacrosRoundTrip) {
  MacroList list = {
      Macro(u"Zoom \u2191 \u00e9",
            {Press(0x01D, 20), Press(kKeyA, 100), Release(kKeyA, 0), Release(0x01D, 40000)}, 3, 42),
      Macro(u"", {Press(0x120, 0), Release(0x120, 10)}, 255, 7),
      Macro(u"Go \U0001F600", {Press(0x15F, 1230), Release(0x15F, 0)}, 1, 9),
      Macro(u"Nothing", {}, 1, 1),
  };
  // Every macro is marked new here to show that the flag is not stored: the expected list below
  // reads it back as 0.
  for (MacroRecord& macro : list)
    macro.new_flag = 1;

  MacroList expected = list;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    expected[k].id = static_cast<uint16_t>(k + 1);
    expected[k].new_flag = 0;
  }
  // The empty name is stored with length 0, so reading fills in the default name for position 2.
  expected[1].name = u"Macro2";  // no stored name
  EXPECT_EQ(DecodeMacroArea(BuildMacroArea(list, true)), expected);

  // With no names stored at all, every macro reads back with its position's default name.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    expected[k].name = DefaultMacroName(static_cast<int>(k + 1));
  }
  EXPECT_EQ(DecodeMacroArea(BuildMacroArea(list, false)), expected);
}

struct DelayCase {
  int32_t delay_ms;
  uint16_t stored_units;
  int32_t read_back_ms;
};

// A delay is stored as delay / 10 in the low 12 bits of an action's first word and is clamped to
// 0..4095 rather than masked. For example, 41000 ms gives 4100 units, which 12-bit masking would
// cut to 4100 - 4096 = 4; clamping stores 4095 instead, which reads back as 40950 ms.
TEST_F(MacroAreaTest, DelaysAreStoredInTenMillisecondStepsWithoutWrapping) {
  const DelayCase cases[] = {
      {0, 0, 0},
      {15, 1, 10},  // rounded down
      {50, 5, 50},
      {40000, 4000, 40000},
      {40950, 4095, 40950},
      {40959, 4095, 40950},
      {41000, 4095, 40950},  // masking would leave 4 units (40 ms)
      {1000000, 4095, 40950},
      {-15, 0, 0},  // masking would give 4095 units
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.delay_ms);
    // One action and no names give 16 + 2 + 4 + 4 = 26 bytes, with the action at bytes 22..25.
    const Bytes area = BuildMacroArea({Macro(u"", {Release(kKeyA, c.delay_ms)})}, false);
    ASSERT_EQ(area.size(), 26u);
    // The unit count is the low 12 bits of the little-endian word at byte 22.
    EXPECT_EQ(area[22] | ((area[23] & 0x0F) << 8), c.stored_units);
    // The top nibble of byte 23 holds the device type, 2. The press bit 0x80 is clear because this
    // is a release.
    EXPECT_EQ(area[23] >> 4, 0x2);  // type unchanged, release
    const MacroList read = DecodeMacroArea(area);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].actions.size(), 1u);
    EXPECT_EQ(read[0].actions[0].delay_ms, c.read_back_ms);
  }
}

struct KeyCase {
  const char* what;
  keys::KeyCode code;
  uint8_t type;
  uint8_t byte2;
  uint8_t byte3;
  keys::KeyCode read_back;
};

// Each key code maps to a device type and two bytes. For type 2, a second byte of 0x01 marks a
// modifier whose third byte is a one-bit mask, and 0x02 marks a plain key whose usage is in the
// third byte. Types 3 and 4 carry the usage low byte first. Codes without a usage encode as type 0
// with zero bytes and decode as key 0.
TEST_F(MacroAreaTest, ActionKeyEncodings) {
  const KeyCase cases[] = {
      {"Ctrl", 0x01D, 2, 0x01, 0x01, 0x01D},
      {"Shift", 0x02A, 2, 0x01, 0x02, 0x02A},
      {"Alt", 0x038, 2, 0x01, 0x04, 0x038},
      {"Win", 0x15B, 2, 0x01, 0x08, 0x15B},
      {"Right Ctrl", 0x11D, 2, 0x01, 0x10, 0x11D},
      {"Right Shift", 0x036, 2, 0x01, 0x20, 0x036},
      {"Right Alt", 0x138, 2, 0x01, 0x40, 0x138},
      {"Right Win", 0x15C, 2, 0x01, 0x80, 0x15C},
      {"A", 0x01E, 2, 0x02, 0x04, 0x01E},
      {"Enter", 0x01C, 2, 0x02, 0x28, 0x01C},
      {"Keypad Enter", 0x11C, 2, 0x02, 0x58, 0x11C},
      {"Mute (consumer)", 0x120, 3, 0xE2, 0x00, 0x120},
      {"WWW Home (consumer, two bytes)", 0x132, 3, 0x23, 0x02, 0x132},
      {"Sleep (generic desktop)", 0x15F, 4, 0x82, 0x00, 0x15F},
      {"Left Button (no usage)", 0x171, 0, 0x00, 0x00, 0},
      {"Copy (no usage)", 0x176, 0, 0x00, 0x00, 0},
      {"no key", 0, 0, 0x00, 0x00, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A press and a release with no delay give 30 bytes, with the actions at 22..25 and 26..29.
    const Bytes area = BuildMacroArea({Macro(u"", {Press(c.code, 0), Release(c.code, 0)})}, false);
    ASSERT_EQ(area.size(), 30u);
    // Only the press word carries 0x80 beside the type nibble. Otherwise both actions encode the
    // same bytes.
    EXPECT_EQ(Bytes(area.begin() + 22, area.end()),
              (Bytes{0x00, static_cast<uint8_t>(0x80 | (c.type << 4)), c.byte2, c.byte3, 0x00,
                     static_cast<uint8_t>(c.type << 4), c.byte2, c.byte3}));
    // Codes with type 0 have no device key, so DeviceKeyOf is checked only for mapped codes.
    if (c.type != 0) {
      EXPECT_EQ(keys::DeviceKeyOf(c.code), (keys::DeviceKey{c.type, c.byte2, c.byte3}));
    }
    const MacroList read = DecodeMacroArea(area);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].actions,
              (std::vector<MacroAction>{Press(c.read_back, 0), Release(c.read_back, 0)}));
  }
}

// Actions are capped at 2000 per macro and names at 249 units, and the sizes count the capped
// values. For example, 16 + 2*2 offsets + (4 + 4*2000) + (4 + 4*3) = 8036 bytes without names;
// names add 2*249 + 2*2 bytes.
TEST_F(MacroAreaTest, SizesCountNamesAndActionsAsStored) {
  const MacroList list = {Macro(std::u16string(300, u'x'), Taps(2500)), Macro(u"ab", Taps(3))};
  const MacroAreaSizes sizes = MacroAreaSizesOf(list);
  EXPECT_EQ(sizes.without_names, 16u + 4u + (4u + 4u * 2000u) + (4u + 4u * 3u));
  EXPECT_EQ(sizes.with_names, sizes.without_names + 2u * 249u + 2u * 2u);

  const Bytes area = BuildMacroArea(list, true);
  ASSERT_EQ(area.size(), sizes.with_names);
  // The first record starts at 16 + 2*2 = 20, so its count word is at bytes 20..21 and its
  // name-length byte at 23.
  EXPECT_EQ(area[20] | (area[21] << 8), 2000);  // action count of the first record
  EXPECT_EQ(area[23], 249);                     // its name length
  const MacroList read = DecodeMacroArea(area);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, std::u16string(249, u'x'));
  EXPECT_EQ(read[0].actions, Taps(2000));
  EXPECT_EQ(read[1].name, u"ab");
}

// Each capped record takes 4 + 8000 bytes, so eight give 16 + 8*2 + 8*8004 = 64064 bytes. Names
// add 8*2*249 = 3984 bytes, for 68048, which the 16-bit size field could not hold. BuildMacroArea
// returns an empty area instead of a wrapped size.
TEST_F(MacroAreaTest, AListNoAreaCanHoldIsRefusedNotWrapped) {
  // Eight full macros: 64 064 bytes without names, 68 048 with 249-unit names.
  MacroList list(8, Macro(std::u16string(249, u'n'), Taps(2000)));
  MacroAreaSizes sizes = MacroAreaSizesOf(list);
  EXPECT_EQ(sizes.without_names, 64064u);
  EXPECT_EQ(sizes.with_names, 68048u);  // reported as it is, so a capacity check refuses it
  EXPECT_TRUE(BuildMacroArea(list, true).empty());
  const Bytes without = BuildMacroArea(list, false);
  ASSERT_EQ(without.size(), 64064u);
  // The size field in bytes 2..3 holds the full 64064, which still fits in 16 bits.
  EXPECT_EQ(without[2] | (without[3] << 8), 64064);
  EXPECT_EQ(DecodeMacroArea(without).size(), 8u);

  list.push_back(Macro(u"", Taps(2000)));
  sizes = MacroAreaSizesOf(list);
  EXPECT_GT(sizes.without_names, kMaxMacroAreaSize);
  EXPECT_TRUE(BuildMacroArea(list, false).empty());

  // A 101st macro is refused whether or not names are stored, while exactly 100 still build.
  const MacroList too_many(101, Macro(u"m", {}));
  EXPECT_FALSE(BuildMacroArea(MacroList(100, Macro(u"m", {})), true).empty());
  EXPECT_TRUE(BuildMacroArea(too_many, true).empty());
  EXPECT_TRUE(BuildMacroArea(too_many, false).empty());
}

}  // namespace
}  // namespace tarvik::macros
