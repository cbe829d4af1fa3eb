#include <gtest/gtest.h>

#include <map>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "keys/key_info_table.h"

namespace tarvik::keys {
namespace {

TEST(UsageOf, ReadsThePageFromTheDeviceCode) {
  const struct {
    KeyCode code;
    Usage usage;
  } cases[] = {
      {0x01E, {kPageKeyboard, 0x04}},        // A
      {0x136, {kPageKeyboard, 0xE5}},        // the second Right Shift record
      {0x15D, {kPageKeyboard, 0x65}},        // App
      {0x15E, {kPageGenericDesktop, 0x81}},  // Power
      {0x15F, {kPageGenericDesktop, 0x82}},  // Sleep
      {0x130, {kPageConsumer, 0x0E9}},       // device code 0xC0, the first consumer entry
      {0x119, {kPageConsumer, 0x0B5}},       // 0xD1, the last used one
      {0x174, {kPageConsumer, 0}},           // Zoom-: device code 0xD2, an empty entry
      {0x17C, {kPageConsumer, 0}},           // Excel
      {0x054, {}},                           // Sys Req: no device code
      {0x0A5, {}},                           // empty record
      {0x0C8, {}},                           // no key code (its index is that of 0x148)
      {0x1137, {}},                          // likewise for Print Screen
  };
  for (const auto& c : cases)
    EXPECT_EQ(UsageOf(c.code), c.usage) << std::hex << c.code;
}

TEST(KeyCodeOfUsage, FindsTheFirstRecordWithTheUsagesDeviceCode) {
  const struct {
    uint8_t page;
    uint16_t usage;
    KeyCode code;
  } cases[] = {
      {kPageKeyboard, 0x04, 0x01E},
      {kPageKeyboard, 0x48, 0x045},  // Pause, not Break 0x146
      {kPageKeyboard, 0xE5, 0x036},  // not 0x136
      {kPageKeyboard, 0x8A, 0x079},
      {kPageKeyboard, 0x32, 0},  // no record carries it
      {kPageGenericDesktop, 0x83, 0x163},
      {kPageGenericDesktop, 0x04, 0},
      {kPageConsumer, 0x0E9, 0x130},
      {kPageConsumer, 0x183, 0x16D},
      {kPageConsumer, 0x0E8, 0},
      {kPageNone, 0x04, 0},
      {3, 0x04, 0},
      // Usage 0 is no usage: it finds neither empty consumer entries (Zoom-) nor empty records.
      {kPageConsumer, 0, 0},
      {kPageKeyboard, 0, 0},
      // Keyboard usages whose values the device code spends on other pages, or that do not fit
      // in a byte, have no key (not Power, not Volume Up, not A).
      {kPageKeyboard, 0x81, 0},
      {kPageKeyboard, 0xC0, 0},
      {kPageKeyboard, 0xDF, 0},
      {kPageKeyboard, 0xFF, 0},
      {kPageKeyboard, 0x104, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeOfUsage(c.page, c.usage), c.code)
        << "page " << int{c.page} << " usage " << std::hex << c.usage;
  }
}

TEST(KeyCodeOfModifierBits, TakesTheLowestSetBit) {
  EXPECT_EQ(KeyCodeOfModifierBits(0), 0);
  const std::map<uint8_t, KeyCode> single = {{0x01, 0x01D}, {0x02, 0x02A}, {0x04, 0x038},
                                             {0x08, 0x15B}, {0x10, 0x11D}, {0x20, 0x036},
                                             {0x40, 0x138}, {0x80, 0x15C}};
  for (const auto& [bit, code] : single)
    EXPECT_EQ(KeyCodeOfModifierBits(bit), code);
  EXPECT_EQ(KeyCodeOfModifierBits(0x21), 0x01D);
  EXPECT_EQ(KeyCodeOfModifierBits(0xC0), 0x138);
  EXPECT_EQ(KeyCodeOfModifierBits(0xFF), 0x01D);
}

TEST(KeyCodeOfDeviceKey, DecodesEachType) {
  const struct {
    DeviceKey key;
    KeyCode code;
  } cases[] = {
      {{0x02, 0x01, 0x21}, 0x01D},  // Ctrl and Right Shift: the lowest bit wins
      {{0x02, 0x01, 0x00}, 0},
      {{0x02, 0x00, 0x02}, 0x02A},  // any byte 1 other than 02 means
                                    // modifier bits
      {{0x02, 0x02, 0x04}, 0x01E},
      {{0x02, 0x02, 0x00}, 0},
      {{0x03, 0xE9, 0x00}, 0x130},
      {{0x03, 0x83, 0x01}, 0x16D},  // little-endian 0x183
      {{0x03, 0x00, 0x00}, 0},
      {{0x04, 0x82, 0x00}, 0x15F},
      {{0x04, 0x82, 0x01}, 0},
      {{0x05, 0x01, 0x00}, 0},  // a macro
      {{0x00, 0x02, 0x04}, 0},
      {{0x01, 0x02, 0x04}, 0},
      {{0xFF, 0xFF, 0xFF}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeOfDeviceKey(c.key), c.code)
        << std::hex << int{c.key[0]} << " " << int{c.key[1]} << " " << int{c.key[2]};
  }
}

TEST(DeviceKeyOf, GivesModifierBitsUsagesOrNothing) {
  const struct {
    KeyCode code;
    DeviceKey key;
  } cases[] = {
      {0x01D, {0x02, 0x01, 0x01}},
      {0x036, {0x02, 0x01, 0x20}},
      {0x15C, {0x02, 0x01, 0x80}},
      {0x136, {0x02, 0x02, 0xE5}},  // not one of the eight modifier keys
      {0x01E, {0x02, 0x02, 0x04}},
      {0x146, {0x02, 0x02, 0x48}},
      {0x16D, {0x03, 0x83, 0x01}},
      {0x130, {0x03, 0xE9, 0x00}},
      {0x15F, {0x04, 0x82, 0x00}},
      {0x174, {0x03, 0x00, 0x00}},  // Zoom-: the keyboard cannot receive it as a consumer key
      {0x054, {0x00, 0x00, 0x00}},
      {0x0A5, {0x00, 0x00, 0x00}},
      {0x1137, {0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeviceKeyOf(c.code), c.key) << std::hex << c.code;
}

// Every key with a usage comes back from its device key, except where a lower index carries
// the same device code: then that key comes back.
TEST(DeviceKeyOf, RoundTripsThroughKeyCodeOfDeviceKey) {
  std::map<KeyCode, KeyCode> replaced;
  int round_trips = 0;
  for (int i = 0; i < 256; ++i) {
    const KeyCode code = KeyCodeOf(static_cast<KeyIndex>(i));
    const Usage usage = UsageOf(code);
    const KeyCode back = KeyCodeOfDeviceKey(DeviceKeyOf(code));
    if (usage.page == kPageNone || usage.usage == 0) {
      EXPECT_EQ(back, 0) << std::hex << code;
      continue;
    }
    ++round_trips;
    EXPECT_EQ(KeyCodeOfUsage(usage.page, usage.usage), back) << std::hex << code;
    if (back != code) replaced[code] = back;
  }
  EXPECT_EQ(round_trips, 136);
  EXPECT_EQ(replaced, (std::map<KeyCode, KeyCode>{{0x136, 0x036}, {0x146, 0x045}}));
}

}  // namespace
}  // namespace tarvik::keys
