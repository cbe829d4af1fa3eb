/*
 * Converts macros to and from the fixed 16 512-byte record, and finds macros in a list by id,
 * position or default name. Encoding and decoding both pass the name through StoredMacroName, so a
 * stored name never exceeds 249 units. That leaves at least one zero unit in the 250-unit field as
 * its terminator.
 */
#include "macros/macro_record.h"

#include <QString>
#include <algorithm>
#include <string_view>

#include "platform/little_endian.h"
#include "text/language_texts.h"

namespace tarvik::macros {

namespace {

using platform::ReadU16;
using platform::ReadU32;
using platform::WriteU16;
using platform::WriteU32;

// 250 units of two bytes fill bytes 0..499, so the cycles byte at 500 follows the name field
// directly.
constexpr std::size_t kNameUnits = 250;  // 249 and the terminator
constexpr std::size_t kCyclesAt = 500;
constexpr std::size_t kNewFlagAt = 502;
constexpr std::size_t kIdAt = 506;
constexpr std::size_t kCountAt = 508;
// 512 + 2000 × 8 = 16 512 = kMacroRecordSize, so the last action slot ends exactly at the record's
// end.
constexpr std::size_t kActionsAt = 512;

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::u16string StoredMacroName(std::u16string_view name) {
  // find gives npos when there is no NUL, and the min then keeps the whole view.
  std::size_t length = std::min(name.find(u'\0'), name.size());
  // With 300 units where unit 248 is a high surrogate, length becomes 249 and then 248.
  if (length > static_cast<std::size_t>(kMaxNameLength)) {
    length = kMaxNameLength;
    // Half a character would show as garbage and could not be saved back faithfully.
    if (IsHighSurrogate(name[length - 1])) --length;
  }
  return std::u16string(name.substr(0, length));
}

void EncodeMacroRecord(const MacroRecord& macro, std::span<uint8_t, kMacroRecordSize> out) {
  // Zeroing first leaves the reserved bytes, the name terminator and every unused action slot at
  // zero without writing them one by one.
  std::fill(out.begin(), out.end(), uint8_t{0});
  const std::u16string name = StoredMacroName(macro.name);
  for (std::size_t i = 0; i < name.size(); ++i)
    WriteU16(out, 2 * i, name[i]);
  out[kCyclesAt] = macro.cycles;
  WriteU32(out, kNewFlagAt, macro.new_flag);
  WriteU16(out, kIdAt, macro.id);
  // Capping the count at 2000 keeps every action write inside the span's 16 512 bytes.
  const std::size_t count = std::min(macro.actions.size(), static_cast<std::size_t>(kMaxActions));
  WriteU16(out, kCountAt, static_cast<uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const MacroAction& action = macro.actions[i];
    const std::size_t at = kActionsAt + i * kMacroActionSize;
    WriteU32(out, at, static_cast<uint32_t>(action.delay_ms));
    WriteU16(out, at + 4, action.key);
    WriteU16(out, at + 6, static_cast<uint16_t>(action.direction));
  }
}

MacroRecord DecodeMacroRecord(std::span<const uint8_t, kMacroRecordSize> in) {
  MacroRecord macro;
  std::u16string units;
  units.reserve(kNameUnits);
  for (std::size_t i = 0; i < kNameUnits; ++i) {
    units.push_back(static_cast<char16_t>(ReadU16(in, 2 * i)));
  }
  macro.name = StoredMacroName(units);
  macro.cycles = in[kCyclesAt];
  macro.new_flag = ReadU32(in, kNewFlagAt);
  macro.id = ReadU16(in, kIdAt);
  // A stored count above 2000 is capped, so reads never run past the record.
  const std::size_t count = std::min<std::size_t>(ReadU16(in, kCountAt), kMaxActions);
  macro.actions.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kActionsAt + i * kMacroActionSize;
    MacroAction& action = macro.actions[i];
    // Reading as signed turns stored values of 2^31 and above negative, so 0xFFFFFFFF becomes -1
    // and clamps to 0.
    action.delay_ms = std::clamp(static_cast<int32_t>(ReadU32(in, at)), 0, kMaxStoredDelayMs);
    action.key = ReadU16(in, at + 4);
    // Any direction other than 0, not only 1, becomes a release.
    action.direction = ReadU16(in, at + 6) == 0 ? Direction::kPress : Direction::kRelease;
  }
  return macro;
}

std::optional<int> FindMacroPosition(const MacroList& list, uint16_t id) {
  const auto found =
      std::find_if(list.begin(), list.end(), [id](const MacroRecord& m) { return m.id == id; });
  if (found == list.end()) return std::nullopt;
  return static_cast<int>(found - list.begin());
}

int MacroPositionOf(const MacroList& list, uint16_t id) {
  // An id no macro has maps to position 0, the first macro.
  return FindMacroPosition(list, id).value_or(0);
}

uint16_t MacroIdAt(const MacroList& list, int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return 0;
  return list[static_cast<std::size_t>(position)].id;
}

std::u16string DefaultMacroName(int number) {
  // Number 3 appends "3" to the language text for the prefix.
  const QString name = text::Text("MACRO_NEW_PREFIX") + QString::number(number);
  return std::u16string(reinterpret_cast<const char16_t*>(name.utf16()),
                        static_cast<std::size_t>(name.size()));
}

std::u16string NextNewMacroName(const MacroList& list) {
  // Among list.size() + 1 candidates at least one is free.
  for (int number = 1;; ++number) {
    std::u16string candidate = DefaultMacroName(number);
    const bool taken = std::any_of(list.begin(), list.end(),
                                   [&](const MacroRecord& m) { return m.name == candidate; });
    if (!taken) return candidate;
  }
}

}  // namespace tarvik::macros
