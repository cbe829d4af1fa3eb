/*
 * Encodes a macro list into the macro area bytes and decodes it back. The area starts with a
 * header holding the magic, total size, macro count and a names flag. A table of 16-bit record
 * offsets follows, then for each macro a four-byte record header (action count, cycles, name
 * length), four-byte actions and, optionally, UTF-16 name units. FitMacroArea decides whether the
 * names fit and BuildMacroArea writes with or without them. DecodeMacroArea rebuilds each record,
 * giving an empty default-named macro when a record's offset or size runs past the area.
 */
#include "macros/macro_area.h"

#include <algorithm>
#include <array>
#include <string>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "platform/little_endian.h"

namespace tarvik::macros {

namespace {

using platform::ReadU16;
using platform::WriteU16;

constexpr std::size_t kRecordHeaderSize = 4;
constexpr std::size_t kAreaActionSize = 4;
constexpr uint16_t kDelayMask = 0x0FFF;
constexpr uint16_t kPressBit = 0x8000;
constexpr int kTypeShift = 12;
constexpr uint16_t kTypeMask = 0x7;
constexpr int kDelayStepMs = 10;

// Sizing and building both cap at kMaxActions, so the size computed always matches the bytes
// written.
std::size_t ActionCountOf(const MacroRecord& macro) {
  return std::min(macro.actions.size(), static_cast<std::size_t>(kMaxActions));
}

// Modifier keys are checked first and stored as the keyboard type with the modifier byte and their
// bit. Other keys go by usage page: a keyboard usage in one byte, and consumer or desktop usages
// as low byte then high byte. Any other page gives kDeviceKeyNone.
keys::DeviceKey AreaKeyOf(keys::KeyCode code) {
  for (const keys::ModifierKey& modifier : keys::kModifierKeys) {
    if (modifier.code == code)
      return {keys::kDeviceKeyKeyboard, keys::kKeyboardModifier, modifier.bit};
  }
  const keys::Usage usage = keys::UsageOf(code);
  const auto lo = static_cast<uint8_t>(usage.usage);
  const auto hi = static_cast<uint8_t>(usage.usage >> 8);
  switch (usage.page) {
    case keys::kPageKeyboard:
      // One byte carries the usage; a larger one would name another key.
      if (usage.usage > 0xFF) return {keys::kDeviceKeyNone, 0, 0};
      return {keys::kDeviceKeyKeyboard, keys::kKeyboardUsage, lo};
    case keys::kPageConsumer:
      return {keys::kDeviceKeyConsumer, lo, hi};
    case keys::kPageGenericDesktop:
      return {keys::kDeviceKeyDesktop, lo, hi};
    default:
      return {keys::kDeviceKeyNone, 0, 0};
  }
}

void WriteAction(std::span<uint8_t> out, std::size_t at, const MacroAction& action) {
  // Clamped, not masked: a delay past the 12-bit field must not wrap into a short one.
  const int delay = std::clamp(action.delay_ms, 0, kMaxStoredDelayMs);
  const keys::DeviceKey key = AreaKeyOf(action.key);
  // Word layout: bits 0..11 hold the delay in 10 ms steps, bits 12..14 the key type and bit 15 the
  // press flag. A press of type 1 after 250 ms gives 25 | 0x1000 | 0x8000 = 0x9019.
  uint16_t word = static_cast<uint16_t>(delay / kDelayStepMs) & kDelayMask;
  word = static_cast<uint16_t>(word | ((key[0] & kTypeMask) << kTypeShift));
  if (action.direction == Direction::kPress) word |= kPressBit;
  WriteU16(out, at, word);
  // The two key bytes follow the word.
  out[at + 2] = key[1];
  out[at + 3] = key[2];
}

// Key codes of the device keys met so far in one decode: looking a key up in the key tables
// is a linear search, and a macro mostly repeats a few keys.
class KeyCodeCache {
 public:
  // Packs the three bytes into 24 bits; the top kBits bits of the hashed product pick one of 64
  // entries. A collision replaces that entry, so the cache only saves lookups and never changes
  // the result.
  keys::KeyCode Get(uint8_t type, uint8_t byte2, uint8_t byte3) {
    const uint32_t packed = (uint32_t{type} << 16) | (uint32_t{byte2} << 8) | byte3;
    Entry& entry = entries_[(packed * 2654435761u) >> (32 - kBits)];
    if (!entry.filled || entry.packed != packed) {
      entry = {packed, keys::KeyCodeOfDeviceKey({type, byte2, byte3}), true};
    }
    return entry.code;
  }

 private:
  static constexpr int kBits = 6;
  struct Entry {
    uint32_t packed = 0;
    keys::KeyCode code = 0;
    bool filled = false;
  };
  std::array<Entry, std::size_t{1} << kBits> entries_{};
};

MacroAction ReadAction(std::span<const uint8_t> area, std::size_t at, KeyCodeCache& key_codes) {
  const uint16_t word = ReadU16(area, at);
  MacroAction action;
  // Steps are turned back into milliseconds: 25 gives 250.
  action.delay_ms = (word & kDelayMask) * kDelayStepMs;
  const auto type = static_cast<uint8_t>((word >> kTypeShift) & kTypeMask);
  action.key = key_codes.Get(type, area[at + 2], area[at + 3]);
  action.direction = (word & kPressBit) != 0 ? Direction::kPress : Direction::kRelease;
  return action;
}

// Keeps the id position+1, so a damaged record does not shift the ids of the macros after it.
MacroRecord EmptyMacroAt(std::size_t position) {
  MacroRecord macro;
  macro.id = static_cast<uint16_t>(position + 1);
  macro.name = DefaultMacroName(static_cast<int>(position + 1));
  return macro;
}

MacroRecord ReadRecord(std::span<const uint8_t> area, std::size_t position, bool with_names,
                       KeyCodeCache& key_codes) {
  const std::size_t offset = ReadU16(area, kMacroAreaHeaderSize + 2 * position);
  // The offset must lie inside the area and leave room for the four-byte record header.
  if (offset > area.size() || area.size() - offset < kRecordHeaderSize) {
    return EmptyMacroAt(position);
  }
  const std::size_t count = ReadU16(area, offset);
  // The name length byte is read only when the area carries names.
  const std::size_t name_length = with_names ? area[offset + 3] : 0;
  const std::size_t record_size =
      kRecordHeaderSize + count * kAreaActionSize + name_length * sizeof(char16_t);
  // The whole stored record, including every action and the name, must fit, or the macro is read
  // as empty.
  if (area.size() - offset < record_size) return EmptyMacroAt(position);

  MacroRecord macro;
  macro.id = static_cast<uint16_t>(position + 1);
  macro.cycles = area[offset + 2];
  // Actions beyond kMaxActions are skipped, but the name is still read from after all `count`
  // stored actions.
  const std::size_t taken = std::min(count, static_cast<std::size_t>(kMaxActions));
  macro.actions.reserve(taken);
  const std::size_t actions_at = offset + kRecordHeaderSize;
  for (std::size_t i = 0; i < taken; ++i) {
    macro.actions.push_back(ReadAction(area, actions_at + i * kAreaActionSize, key_codes));
  }
  if (name_length > 0) {
    std::u16string units(name_length, u'\0');
    const std::size_t name_at = actions_at + count * kAreaActionSize;
    for (std::size_t i = 0; i < name_length; ++i) {
      units[i] = static_cast<char16_t>(ReadU16(area, name_at + 2 * i));
    }
    macro.name = StoredMacroName(units);
  }
  // A macro with no name stored, or whose StoredMacroName is empty, takes its default name.
  if (macro.name.empty()) macro.name = DefaultMacroName(static_cast<int>(position + 1));
  return macro;
}

}  // namespace

MacroAreaSizes MacroAreaSizesOf(const MacroList& list) {
  // For one macro with 3 actions and a 4-unit name, the without-names size is header + 2 + 4 + 12
  // bytes, and the names add 8 more.
  std::size_t without_names = kMacroAreaHeaderSize + 2 * list.size();
  std::size_t name_bytes = 0;
  for (const MacroRecord& macro : list) {
    without_names += kRecordHeaderSize + kAreaActionSize * ActionCountOf(macro);
    name_bytes += sizeof(char16_t) * StoredMacroName(macro.name).size();
  }
  return {without_names + name_bytes, without_names};
}

MacroAreaFit FitMacroArea(const MacroList& list, std::size_t capacity) {
  // Too many macros gives the default MacroAreaFit, meaning it does not fit.
  if (list.size() > static_cast<std::size_t>(kMaxMacros)) return {};
  const std::size_t room = std::min(capacity, kMaxMacroAreaSize);
  const MacroAreaSizes sizes = MacroAreaSizesOf(list);
  // Names are kept when they fit; otherwise they are dropped if that is enough to fit.
  if (sizes.with_names <= room) return {true, true, sizes.with_names};
  if (sizes.without_names <= room) return {true, false, sizes.without_names};
  return {};
}

std::vector<uint8_t> BuildMacroArea(const MacroList& list, bool with_names) {
  // Gives an empty vector when there are too many macros or the chosen size exceeds
  // kMaxMacroAreaSize.
  if (list.size() > static_cast<std::size_t>(kMaxMacros)) return {};
  const MacroAreaSizes sizes = MacroAreaSizesOf(list);
  const std::size_t size = with_names ? sizes.with_names : sizes.without_names;
  if (size > kMaxMacroAreaSize) return {};

  std::vector<uint8_t> area(size, 0);
  const std::span<uint8_t> out(area);
  WriteU16(out, 0, kMacroAreaMagic);
  WriteU16(out, 2, static_cast<uint16_t>(size));
  WriteU16(out, 4, static_cast<uint16_t>(list.size()));
  WriteU16(out, 6, with_names ? 1 : 0);

  // Records are laid out in list order, starting right after the offset table.
  std::size_t offset = kMacroAreaHeaderSize + 2 * list.size();
  for (std::size_t k = 0; k < list.size(); ++k) {
    const MacroRecord& macro = list[k];
    const std::size_t count = ActionCountOf(macro);
    const std::u16string name = with_names ? StoredMacroName(macro.name) : std::u16string();
    WriteU16(out, kMacroAreaHeaderSize + 2 * k, static_cast<uint16_t>(offset));
    WriteU16(out, offset, static_cast<uint16_t>(count));
    out[offset + 2] = macro.cycles;
    out[offset + 3] = static_cast<uint8_t>(name.size());
    offset += kRecordHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
      WriteAction(out, offset, macro.actions[i]);
      offset += kAreaActionSize;
    }
    for (const char16_t unit : name) {
      WriteU16(out, offset, unit);
      offset += sizeof(char16_t);
    }
  }
  return area;
}

MacroList DecodeMacroArea(std::span<const uint8_t> area) {
  MacroList list;
  // An area that is too short or has the wrong magic decodes as an empty list.
  if (area.size() < kMacroAreaHeaderSize || ReadU16(area, 0) != kMacroAreaMagic) return list;
  const std::size_t table_entries = (area.size() - kMacroAreaHeaderSize) / 2;
  // The count is limited by the stored count, by the number of table entries the area can hold,
  // and by kMaxMacros.
  const std::size_t count = std::min<std::size_t>(
      {ReadU16(area, 4), table_entries, static_cast<std::size_t>(kMaxMacros)});
  const bool with_names = ReadU16(area, 6) != 0;
  list.reserve(count);
  // A new cache is made for each decode.
  KeyCodeCache key_codes;
  for (std::size_t k = 0; k < count; ++k) {
    list.push_back(ReadRecord(area, k, with_names, key_codes));
  }
  return list;
}

}  // namespace tarvik::macros
