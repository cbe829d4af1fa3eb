/*
 * Tests the key record table and the conversions built on it. The 256 indexes map to codes 0x000
 * to 0x07F and 0x100 to 0x17F and back. The tests also check which records are populated, the list
 * positions, the second virtual keys, the media functions and the keys without a press event.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "keys/key_info_table.h"

namespace tarvik::keys {
namespace {

// A record counts as populated exactly when it has a list position.
bool IsPopulated(const KeyInfo& info) {
  return info.list_position != kEmptyListPosition;
}

TEST(KeyIndex, ConvertsBetweenCodesAndIndexes) {
  // Codes from 0x100 move down to indexes from 0x80: 0x15B − 0x100 + 0x80 = 0xDB.
  EXPECT_EQ(KeyIndexOf(0x15B), 0xDB);
  EXPECT_EQ(KeyCodeOf(0xDB), 0x15B);
  EXPECT_EQ(KeyIndexOf(0x045), 0x45);
  EXPECT_EQ(KeyCodeOf(0x45), 0x045);
  EXPECT_EQ(KeyIndexOf(0x100), 0x80);
  EXPECT_EQ(KeyIndexOf(0x17F), 0xFF);
}

TEST(KeyIndex, IsInverseOnEveryIndex) {
  for (int i = 0; i < 256; ++i) {
    const auto index = static_cast<KeyIndex>(i);
    const KeyCode code = KeyCodeOf(index);
    EXPECT_TRUE(code < 0x80 || (code >= 0x100 && code < 0x180)) << i;
    EXPECT_EQ(KeyIndexOf(code), index) << i;
  }
}

TEST(KeyInfoTable, EmptyRecordsHaveNoNameNoListPlaceAndNoDeviceCode) {
  int populated = 0;
  for (const KeyInfo& info : kKeyInfoTable) {
    if (IsPopulated(info)) {
      ++populated;
      // A populated record has either a fixed name or a language text, never both and never
      // neither.
      EXPECT_TRUE((info.name != nullptr) != (info.name_text != nullptr));
      continue;
    }
    EXPECT_EQ(info.name, nullptr);
    EXPECT_EQ(info.name_text, nullptr);
    EXPECT_EQ(info.device_code, 0);
  }
  EXPECT_EQ(populated, 155);
}

TEST(KeyInfoTable, ListPositionsCoverTheListOnceExceptTheTwoRightShifts) {
  std::map<int, std::vector<KeyCode>> holders;
  for (int i = 0; i < 256; ++i) {
    const int position = kKeyInfoTable[i].list_position;
    if (position < kListSize) holders[position].push_back(KeyCodeOf(static_cast<KeyIndex>(i)));
  }
  // With kListSize distinct keys running from 0 to kListSize−1, the positions have no gaps.
  ASSERT_EQ(holders.size(), static_cast<size_t>(kListSize));
  EXPECT_EQ(holders.begin()->first, 0);
  EXPECT_EQ(holders.rbegin()->first, kListSize - 1);
  for (const auto& [position, codes] : holders) {
    if (position == 103) {
      EXPECT_EQ(codes, (std::vector<KeyCode>{0x036, 0x136}));
    } else {
      EXPECT_EQ(codes.size(), 1u) << position;
    }
  }
}

TEST(KeyInfoTable, OnlyTheKeypadDigitsProduceASecondVirtualKey) {
  // Num 0..9 and Num . give the navigation keys with Num Lock off.
  const std::map<KeyCode, uint8_t> keypad = {
      {0x047, 0x24}, {0x048, 0x26}, {0x049, 0x21}, {0x04B, 0x25}, {0x04C, 0x0C}, {0x04D, 0x27},
      {0x04F, 0x23}, {0x050, 0x28}, {0x051, 0x22}, {0x052, 0x2D}, {0x053, 0x2E}};
  for (int i = 0; i < 256; ++i) {
    const KeyCode code = KeyCodeOf(static_cast<KeyIndex>(i));
    const KeyInfo& info = kKeyInfoTable[i];
    const auto it = keypad.find(code);
    // Every other record repeats its virtual key as its second one, so readers can use the second
    // field unconditionally.
    EXPECT_EQ(info.second_virtual_key, it == keypad.end() ? info.virtual_key : it->second)
        << std::hex << code;
  }
}

TEST(MediaFunctions, EachNamesItsKeyRecordAndItsConsumerUsage) {
  std::set<KeyCode> codes;
  for (int i = 0; i < kMediaFunctionCount; ++i) {
    const MediaFunction& media = kMediaFunctions[i];
    codes.insert(media.code);
    ASSERT_NE(KeyInfoOf(media.code).name_text, nullptr) << i;
    EXPECT_STREQ(KeyInfoOf(media.code).name_text, media.language_key) << i;
    EXPECT_EQ(UsageOf(media.code), (Usage{kPageConsumer, media.consumer_usage})) << i;
    EXPECT_EQ(MediaIndexOfUsage(media.consumer_usage), i);
    EXPECT_TRUE(IsMediaKey(media.code));
  }
  // The 18 media functions each name a different key record.
  EXPECT_EQ(codes.size(), 18u);
  // The media keys are exactly the records named by a language text.
  for (int i = 0; i < 256; ++i) {
    const KeyCode code = KeyCodeOf(static_cast<KeyIndex>(i));
    EXPECT_EQ(IsMediaKey(code), kKeyInfoTable[i].name_text != nullptr) << std::hex << code;
  }
  // Usage 0 and consumer usages without a media function give −1.
  EXPECT_EQ(MediaIndexOfUsage(0), -1);
  EXPECT_EQ(MediaIndexOfUsage(0x22B), -1);
}

TEST(HasNoPressEvent, HoldsForSysReqKlKrAndPrintScreen) {
  std::set<KeyCode> found;
  // The scan runs past 0x17F, so codes outside both index ranges must also report no press event.
  for (int code = 0; code < 0x200; ++code) {
    if (HasNoPressEvent(static_cast<KeyCode>(code))) found.insert(static_cast<KeyCode>(code));
  }
  EXPECT_EQ(found, (std::set<KeyCode>{0x054, 0x071, 0x072, 0x137}));
}

}  // namespace
}  // namespace tarvik::keys
