/*
 * Keeps the key texts with a running byte total and lays them out in a file's text area. PackTexts
 * walks every record in order and rewrites the values of kinds 3 and 6 as offsets; TextAt reads a
 * text back from its offset.
 */
#include "assign/key_text_table.h"

namespace tarvik::assign {

const std::u16string& KeyTextTable::text(int i) const {
  static const std::u16string kNone;
  // A static empty string lets callers treat an empty slot and an empty text alike.
  return texts_[i] ? *texts_[i] : kNone;
}

void KeyTextTable::Set(int i, std::u16string text) {
  // Subtracting the old size before the replacement and adding the new one after keeps total_
  // equal to the sum of all sizes.
  total_ -= size(i);
  texts_[i] = std::move(text);
  total_ += size(i);
}

void KeyTextTable::Release(int i) {
  total_ -= size(i);
  texts_[i].reset();
}

void KeyTextTable::Clear() {
  for (auto& text : texts_)
    text.reset();
  total_ = 0;
}

std::vector<uint8_t> PackTexts(const KeyTextTable& texts, SettingsImage& image) {
  std::vector<uint8_t> area;
  area.reserve(texts.total());
  for (int i = 0; i < kRecordCount; ++i) {
    KeyAssignment record = image.RecordAt(i);
    if (!HasText(record.kind)) continue;
    record.value = static_cast<uint32_t>(area.size());
    image.SetRecordAt(i, record);
    for (const char16_t unit : texts.text(i)) {
      // Each UTF-16 unit goes low byte first, so 'A' becomes 41 00.
      area.push_back(static_cast<uint8_t>(unit));
      area.push_back(static_cast<uint8_t>(unit >> 8));
    }
    area.insert(area.end(), 2, 0);  // the terminator
  }
  return area;
}

std::optional<std::u16string> TextAt(std::span<const uint8_t> area, uint32_t offset) {
  std::u16string text;
  // An odd offset such as 5 starts at 4. An offset past the end, or an area of one byte, gives
  // nullopt.
  for (std::size_t at = offset & ~1u; at + 1 < area.size(); at += 2) {
    const auto unit = static_cast<char16_t>(area[at] | area[at + 1] << 8);
    if (unit == 0) return text;
    text.push_back(unit);
  }
  return std::nullopt;
}

}  // namespace tarvik::assign
