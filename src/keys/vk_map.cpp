#include "keys/vk_map.h"

#include <array>

#include "keys/key_info_table.h"

namespace tarvik::keys {
namespace {

struct VkChoice {
  uint8_t virtual_key;
  KeyCode code;
};

// Virtual keys that several keys produce, or that no key has as its own.
constexpr VkChoice kChoices[] = {
    {vk::kReturn, 0x01C},      // Enter, not Num Enter
    {vk::kSnapshot, 0x137},    // Print Screen, not Sys Req
    {vk::kRightShift, 0x036},  // not the E0-prefixed second record 0x136
    {vk::kShift, 0x02A},      {vk::kControl, 0x01D}, {vk::kMenu, 0x038},
};

constexpr std::array<KeyIndex, 256> BuildVkMap() {
  std::array<KeyIndex, 256> map{};
  for (size_t i = 0; i < kKeyInfoTable.size(); ++i) {
    const KeyInfo& info = kKeyInfoTable[i];
    if (info.list_position == kEmptyListPosition || info.virtual_key == vk::kNone) continue;
    if (map[info.virtual_key] == 0) map[info.virtual_key] = static_cast<KeyIndex>(i);
  }
  for (const VkChoice& choice : kChoices)
    map[choice.virtual_key] = KeyIndexOf(choice.code);
  return map;
}

constexpr std::array<KeyIndex, 256> kVkMap = BuildVkMap();

}  // namespace

KeyIndex VkMapEntry(uint8_t virtual_key) {
  return kVkMap[virtual_key];
}

}  // namespace tarvik::keys
