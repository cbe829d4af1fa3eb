// A keyboard hook notification as a key code. The scan code is trusted when it and the virtual
// key agree; otherwise (injected or remapped input) the virtual key's own key is taken.
#include "keys/key_codes.h"
#include "keys/key_info_table.h"
#include "keys/vk_map.h"

namespace tarvik::keys {
namespace {

constexpr KeyCode kRightShift = 0x036;

// Bits 16..23 of the key data are the scan code, bit 24 the extended-key flag.
KeyCode ScanCodeOf(uint32_t key_data) {
  return static_cast<KeyCode>((key_data >> 16) & 0x1FF);
}

}  // namespace

KeyCode KeyCodeFromHookEvent(uint8_t virtual_key, uint32_t key_data) {
  const KeyIndex mapped = VkMapEntry(virtual_key);
  const KeyCode fallback = mapped == 0 ? 0 : KeyCodeOf(mapped);
  const KeyCode scan = ScanCodeOf(key_data);
  if (scan == kRightShift) return kRightShift;  // whatever virtual key comes with it
  // Scan codes 0x80..0xFF and 0x180..0x1FF are no key codes (0x1AA would read as Shift).
  if (!IsKeyCodeValue(scan)) return fallback;
  if (virtual_key == vk::kNone) return scan;  // keys without a virtual key: only the scan code
  if ((scan & 0xFF) == 0) return fallback;
  const KeyInfo& info = KeyInfoOf(scan);
  if (info.virtual_key == virtual_key || info.second_virtual_key == virtual_key) return scan;
  // The generic VK_CONTROL and VK_MENU come with the extended bit for the right-hand keys.
  if (mapped == (scan & 0xFF)) return scan;
  return fallback;
}

}  // namespace tarvik::keys
