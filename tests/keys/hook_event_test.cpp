#include <gtest/gtest.h>

#include "keys/key_codes.h"
#include "keys/key_info_table.h"
#include "keys/vk_map.h"

namespace tarvik::keys {
namespace {

constexpr uint32_t kExtended = 1u << 24;

// The key data word of a key-down message: repeat count 1 and the scan code in bits 16..23.
constexpr uint32_t KeyData(uint32_t scan, uint32_t flags = 0) {
  return 1u | (scan & 0xFF) << 16 | flags;
}

TEST(KeyCodeFromHookEvent, FollowsTheScanCodeWhereItAgreesWithTheVirtualKey) {
  const struct {
    const char* what;
    uint8_t vk;
    uint32_t data;
    KeyCode code;
  } cases[] = {
      // Right Shift is always taken from its scan code.
      {"VK_RSHIFT, scan 36", 0xA1, KeyData(0x36), 0x036},
      {"VK_SHIFT, scan 36", 0x10, KeyData(0x36), 0x036},
      {"no vk, scan 36", 0xFF, KeyData(0x36), 0x036},
      {"VK_RSHIFT, extended scan 36", 0xA1, KeyData(0x36, kExtended), 0x136},
      // No virtual key: the scan code alone.
      {"no vk, scan 70", 0xFF, KeyData(0x70), 0x070},
      {"no vk, scan 7D", 0xFF, KeyData(0x7D), 0x07D},
      {"no vk, extended scan 5E", 0xFF, KeyData(0x5E, kExtended), 0x15E},
      {"no vk, no scan", 0xFF, KeyData(0), 0},
      // No scan code: the virtual key's key.
      {"A, no scan", 0x41, KeyData(0), 0x01E},
      {"VK_RETURN, no scan", 0x0D, KeyData(0), 0x01C},
      {"VK_SNAPSHOT, no scan", 0x2C, KeyData(0), 0x137},
      {"A, extended, no scan", 0x41, KeyData(0, kExtended), 0x01E},
      // The record of the scan code has the virtual key as its primary or second one.
      {"A", 0x41, KeyData(0x1E), 0x01E},
      {"VK_RCONTROL", 0xA3, KeyData(0x1D, kExtended), 0x11D},
      {"VK_RETURN from the keypad", 0x0D, KeyData(0x1C, kExtended), 0x11C},
      {"VK_HOME", 0x24, KeyData(0x47, kExtended), 0x147},
      {"VK_HOME from Num 7, Num Lock off", 0x24, KeyData(0x47), 0x047},
      {"VK_NUMPAD7", 0x67, KeyData(0x47), 0x047},
      {"VK_CLEAR from Num 5", 0x0C, KeyData(0x4C), 0x04C},
      {"VK_SNAPSHOT with Alt: Sys Req", 0x2C, KeyData(0x54), 0x054},
      {"VK_SNAPSHOT", 0x2C, KeyData(0x37, kExtended), 0x137},
      {"VK_PAUSE", 0x13, KeyData(0x45), 0x045},
      {"VK_CANCEL from Ctrl+Break", 0x03, KeyData(0x46, kExtended), 0x146},
      {"VK_NUMLOCK", 0x90, KeyData(0x45, kExtended), 0x145},
      {"VK_OEM_1 on ABNT2", 0xBA, KeyData(0x27), 0x027},
      {"release and repeat bits", 0x41, KeyData(0x1E, 0xC0000000u) | 0x00FF, 0x01E},
      // The virtual-key map entry has the scan code's low byte as its index: the generic
      // modifier virtual keys keep the side the scan code tells.
      {"VK_SHIFT, scan 2A", 0x10, KeyData(0x2A), 0x02A},
      {"VK_CONTROL, scan 1D", 0x11, KeyData(0x1D), 0x01D},
      {"VK_CONTROL, extended scan 1D", 0x11, KeyData(0x1D, kExtended), 0x11D},
      {"VK_MENU, extended scan 38", 0x12, KeyData(0x38, kExtended), 0x138},
      // Disagreement (remapped or injected input): the virtual key's key.
      {"A with the scan code of B", 0x41, KeyData(0x30), 0x01E},
      {"VK_LSHIFT with the scan code of Ctrl", 0xA0, KeyData(0x1D), 0x02A},
      {"unmapped vk 07 with the scan code of A", 0x07, KeyData(0x1E), 0},
      // Scan codes that are no key codes never come back (their index is another key's).
      {"VK_UP, scan C8", 0x26, KeyData(0xC8), 0x148},
      {"VK_LSHIFT, extended scan AA", 0xA0, KeyData(0xAA, kExtended), 0x02A},
      {"no vk, extended scan F1", 0xFF, KeyData(0xF1, kExtended), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyCodeFromHookEvent(c.vk, c.data), c.code) << c.what;
}

TEST(VkMap, GivesTheKeyWhoseVirtualKeyItIs) {
  for (int i = 0; i < 256; ++i) {
    const KeyInfo& info = kKeyInfoTable[i];
    if (info.list_position == kEmptyListPosition || info.virtual_key == vk::kNone) continue;
    const KeyInfo& mapped = kKeyInfoTable[VkMapEntry(info.virtual_key)];
    EXPECT_EQ(mapped.virtual_key, info.virtual_key) << std::hex << KeyCodeOf(i);
  }
}

TEST(VkMap, MakesTheStatedChoices) {
  const struct {
    uint8_t vk;
    KeyCode code;
  } cases[] = {
      {0x0D, 0x01C},                        // VK_RETURN: Enter, not Num Enter
      {0x2C, 0x137},                        // VK_SNAPSHOT: Print Screen, not Sys Req
      {0xA1, 0x036},                        // VK_RSHIFT: not 0x136
      {0x10, 0x02A},                        // VK_SHIFT
      {0x11, 0x01D},                        // VK_CONTROL
      {0x12, 0x038},                        // VK_MENU
      {0xA3, 0x11D},                        // VK_RCONTROL
      {0x24, 0x147},                        // VK_HOME: Home, not the keypad's second virtual key
      {0x67, 0x047},                        // VK_NUMPAD7
      {0x01, 0x171},                        // VK_LBUTTON
      {0x00, 0},     {0x07, 0}, {0xFF, 0},  // no virtual key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VkMapEntry(c.vk), KeyIndexOf(c.code)) << std::hex << int{c.vk};
  }
}

}  // namespace
}  // namespace tarvik::keys
