/*
 * Checks the tables that tie the keyboard picture to key codes: the 106 key buttons, their control
 * ids, the nine G buttons, and the two-way mappings between key codes, skin keys and shown names.
 * Each test calls the constant tables and lookup functions directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "qstring_printer.h"

namespace tarvik::keys {
namespace {

TEST(KeyButtons, AreDistinctNamedKeysOfTheSelectionList) {
  std::set<int> controls;
  std::set<KeyCode> codes;
  for (const KeyButton& button : kKeyButtons) {
    controls.insert(button.control_id);
    codes.insert(button.code);
    // 0x073 "/" is a key of the picture that the selection list does not offer.
    EXPECT_EQ(ListPositionOf(button.code) < 106, button.code != 0x073) << button.code;
    EXPECT_FALSE(KeyName(button.code).startsWith("Unknown")) << button.code;
  }
  // Both sets holding 106 entries means no two buttons share a control id or a key code.
  EXPECT_EQ(controls.size(), 106u);
  EXPECT_EQ(codes.size(), 106u);
  // A G button's control id must never also belong to a key button.
  for (int id : kGButtonControlIds)
    EXPECT_EQ(controls.count(id), 0u) << id;
}

TEST(KeyButtons, FindButtonsByControlId) {
  EXPECT_EQ(ButtonIndexOfControl(1058), 0);
  EXPECT_EQ(ButtonIndexOfControl(1081), 82);
  EXPECT_EQ(ButtonIndexOfControl(1208), 105);
  EXPECT_EQ(ButtonIndexOfControl(1000), -1);  // G1
  EXPECT_EQ(ButtonIndexOfControl(0), -1);
  // Round trip: each button's own control id finds its own index.
  for (int i = 0; i < kKeyButtonCount; ++i) {
    EXPECT_EQ(ButtonIndexOfControl(kKeyButtons[i].control_id), i);
  }
}

TEST(SkinKeyOf, UsesTheKeyIndexInThreeUpperCaseDigits) {
  EXPECT_EQ(SkinKeyOf(0x03B), "KEY_03B");
  // In these expectations codes from 0x100 up come out 0x80 lower (0x11D gives 09D, 0x15B gives
  // 0DB), while codes below 0x100 keep their value.
  EXPECT_EQ(SkinKeyOf(0x11D), "KEY_09D");
  EXPECT_EQ(SkinKeyOf(0x15B), "KEY_0DB");
  EXPECT_EQ(SkinKeyOf(0x001), "KEY_001");
}

TEST(KeyCodeOfSkinKey, ReadsWhatSkinKeyOfWrites) {
  for (const KeyButton& button : kKeyButtons)
    EXPECT_EQ(KeyCodeOfSkinKey(SkinKeyOf(button.code)), button.code) << button.code;
  // Lower case is accepted; each malformed form below gives 0: no digits, two digits, four digits,
  // a non-hex digit, a hyphen, no prefix, or an empty string.
  EXPECT_EQ(KeyCodeOfSkinKey(u"key_01e"), 0x01E);
  for (const char* bad : {"KEY_", "KEY_01", "KEY_1000", "KEY_0G1", "KEY-01E", "01E", ""})
    EXPECT_EQ(KeyCodeOfSkinKey(QString::fromUtf8(bad)), 0) << bad;
}

// Every key of the picture can be named as it is shown, so a name typed from the window finds
// the key the window shows.
TEST(KeyCodeOfName, FindsEveryKeyButtonByItsShownName) {
  for (const KeyButton& button : kKeyButtons)
    EXPECT_EQ(KeyCodeOfName(KeyName(button.code)), button.code)
        << KeyName(button.code).toStdString();
}

TEST(GButtons, UseRecordsAfterTheKeysInTwoBanks) {
  EXPECT_EQ(kGButtonControlIds,
            (std::array<int, 9>{1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143}));
  // Records start at 256 and the second bank follows the first bank's nine: 256 + 9 = 265, up to
  // 273.
  EXPECT_EQ(GButtonRecord(0, false), 256);
  EXPECT_EQ(GButtonRecord(8, false), 264);
  EXPECT_EQ(GButtonRecord(0, true), 265);
  EXPECT_EQ(GButtonRecord(8, true), 273);
}

}  // namespace
}  // namespace tarvik::keys
