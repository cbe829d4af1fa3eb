/*
 * Converts between a profile's assignment records and the keyboard's 126-slot key table. Each slot
 * belongs to the key whose code the layout's default bytes map to; slots whose default maps to no
 * key code are copied from the layout on encode and skipped on decode. EncodeSlot and DecodeSlot
 * translate one record to or from three bytes.
 */
#include "assign/key_table_codec.h"

#include <algorithm>

#include "keys/key_codes.h"
#include "keys/key_functions.h"

namespace tarvik::assign {
namespace {

using keys::kKeyboardModifier;
using keys::kKeyboardUsage;
constexpr uint8_t kTypeKeyboard = keys::kDeviceKeyKeyboard;
constexpr uint8_t kTypeConsumer = keys::kDeviceKeyConsumer;
// Slots that only key tables carry: macros, stop, editing functions.
constexpr uint8_t kTypeSpecial = 0x05;
constexpr uint8_t kSpecialMacro = 0x01;
constexpr uint8_t kSpecialStopMacro = 0x02;
constexpr uint8_t kSpecialFunction = 0x05;

// Slot n takes bytes 3n to 3n+2, so slot 2 is bytes 6, 7 and 8.
keys::DeviceKey SlotOf(const DefaultLayoutBytes& layout, std::size_t slot) {
  return {layout[3 * slot], layout[3 * slot + 1], layout[3 * slot + 2]};
}

// The bytes for a kind-2 record: a modifier bit, else the key's Keyboard/Keypad usage, else
// no usage at all.
keys::DeviceKey KeySlot(keys::KeyCode code) {
  const keys::DeviceKey key = keys::DeviceKeyOf(code);
  // A code whose device key is of another type, for example a consumer key, is written as 02 02
  // 00.
  if (key[0] == kTypeKeyboard) return key;
  return {kTypeKeyboard, kKeyboardUsage, 0};
}

keys::DeviceKey EncodeSlot(const KeyAssignment& record, const keys::DeviceKey& default_slot,
                           const macros::MacroList& macros) {
  switch (record.kind) {
    case kKindDefault:
    // A launch record writes the default bytes, so the key table shows no change for it.
    case kKindLaunch:
      return default_slot;
    case kKindKey:
      return KeySlot(static_cast<keys::KeyCode>(record.value));
    case kKindMacro:
      // The third byte holds the macro's position in the list, not its id; decoding turns it back
      // into position + 1.
      return {kTypeSpecial, kSpecialMacro,
              static_cast<uint8_t>(
                  macros::MacroPositionOf(macros, static_cast<uint16_t>(record.value)))};
    case kKindStopMacro:
      return {kTypeSpecial, kSpecialStopMacro, 0};
    case kKindMedia: {
      // A media index outside the table encodes as consumer usage 0; usage 0x00E9 is stored low
      // byte first, as 03 E9 00.
      const uint16_t usage = record.value < keys::kMediaFunctions.size()
                                 ? keys::kMediaFunctions[record.value].consumer_usage
                                 : 0;
      return {kTypeConsumer, static_cast<uint8_t>(usage), static_cast<uint8_t>(usage >> 8)};
    }
    case kKindFunction:
      return {kTypeSpecial, kSpecialFunction, static_cast<uint8_t>(record.value)};
    default:  // disabled, text blocks, and kinds the keyboard does not know
      return {0, 0, 0};
  }
}

KeyAssignment DecodeSlot(const keys::DeviceKey& slot) {
  // Anything not matched below decodes as disabled: 00 00 00, unknown special subtypes, consumer
  // usages with no media index, and keyboard slots with usage 0 or an unknown second byte.
  KeyAssignment record{kKindDisabled};
  switch (slot[0]) {
    case kTypeSpecial:
      if (slot[1] == kSpecialMacro) {
        record = {kKindMacro, 0, uint32_t{slot[2]} + 1};
      } else if (slot[1] == kSpecialStopMacro) {
        record = {kKindStopMacro};
      } else if (slot[1] == kSpecialFunction) {
        record = {kKindFunction, 0, slot[2]};
      }
      break;
    case kTypeConsumer: {
      const int media = keys::MediaIndexOfUsage(static_cast<uint16_t>(slot[1] | slot[2] << 8));
      if (media >= 0) record = {kKindMedia, 0, static_cast<uint32_t>(media)};
      break;
    }
    case kTypeKeyboard:
      // 02 02 00, which KeySlot writes for a code with no keyboard usage, decodes as disabled
      // rather than as a key.
      if (slot[1] == kKeyboardUsage) {
        if (slot[2] != 0)
          record = {kKindKey, 0, keys::KeyCodeOfUsage(keys::kPageKeyboard, slot[2])};
      } else if (slot[1] == kKeyboardModifier) {
        record = {kKindKey, 0, keys::KeyCodeOfModifierBits(slot[2])};
      }
      break;
    default:
      break;
  }
  return record;
}

}  // namespace

KeyTableBytes EncodeKeyTable(int block, const SettingsImage& image,
                             const DefaultLayoutBytes& layout, const macros::MacroList& macros) {
  // Because the table starts as a copy of the layout, the slots skipped below keep their default
  // bytes.
  KeyTableBytes table = layout;
  for (std::size_t slot = 0; slot < kLayoutSlots; ++slot) {
    const keys::DeviceKey default_slot = SlotOf(layout, slot);
    const keys::KeyCode code = keys::KeyCodeOfDeviceKey(default_slot);
    if (code == 0) continue;
    const KeyAssignment record = image.Record(block, keys::KeyIndexOf(code));
    const keys::DeviceKey bytes = EncodeSlot(record, default_slot, macros);
    std::copy(bytes.begin(), bytes.end(), table.begin() + 3 * slot);
  }
  return table;
}

void DecodeKeyTable(const KeyTableBytes& table, const DefaultLayoutBytes& layout, int block,
                    SettingsImage& image) {
  // Initialising first means the records of unchanged slots keep what a fresh block holds.
  image.InitialiseBlock(block);
  for (std::size_t slot = 0; slot < kLayoutSlots; ++slot) {
    const keys::DeviceKey default_slot = SlotOf(layout, slot);
    const keys::DeviceKey bytes = {table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]};
    // A slot that equals its default reads as the key keeping its own function, so a record
    // setting key X on X's own slot comes back as kind 0.
    if (bytes == default_slot) continue;
    const keys::KeyCode code = keys::KeyCodeOfDeviceKey(default_slot);
    if (code == 0) continue;
    image.SetRecord(block, keys::KeyIndexOf(code), DecodeSlot(bytes));
  }
}

}  // namespace tarvik::assign
