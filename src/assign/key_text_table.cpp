#include "assign/key_text_table.h"

namespace tarvik::assign {

void KeyTextTable::Set(int i, std::u16string text) {
  total_ -= size(i);
  texts_[i] = std::move(text);
  total_ += size(i);
}

void KeyTextTable::Clear() {
  for (auto& text : texts_)
    text.clear();
  total_ = 0;
}

std::vector<uint8_t> PackTexts(const KeyTextTable& texts, SettingsImage& image,
                               uint32_t text_size) {
  std::vector<uint8_t> area(text_size, 0);
  uint32_t offset = 0;
  for (int i = 0; i < kRecordCount; ++i) {
    const uint32_t size = texts.size(i);
    if (size == 0 || offset + size > text_size) continue;
    KeyAssignment record = image.RecordAt(i);
    if (!HasText(record.kind)) continue;
    const std::u16string& text = texts.text(i);
    for (std::size_t c = 0; c < text.size(); ++c) {
      area[offset + 2 * c] = static_cast<uint8_t>(text[c]);
      area[offset + 2 * c + 1] = static_cast<uint8_t>(text[c] >> 8);
    }
    record.value = offset;
    image.SetRecordAt(i, record);
    offset += size;
  }
  return area;
}

std::optional<std::u16string> TextAt(std::span<const uint8_t> area, uint32_t offset) {
  std::u16string text;
  for (std::size_t at = offset & ~1u; at + 1 < area.size(); at += 2) {
    const auto unit = static_cast<char16_t>(area[at] | area[at + 1] << 8);
    if (unit == 0) return text;
    text.push_back(unit);
  }
  return std::nullopt;
}

}  // namespace tarvik::assign
