// The texts of the assignment records of kinds 3 (program path) and 6 (text block): one slot
// per record of the image (block x 512 + record), each a UTF-16 text whose size counts its
// terminator, plus the running total of all sizes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assign/key_assignment.h"
#include "assign/settings_image.h"

namespace tarvik::assign {

class KeyTextTable {
 public:
  // Size in bytes of slot i's text with its terminator; 0 = no text.
  uint32_t size(int i) const { return texts_[i].empty() ? 0 : TextSize(texts_[i]); }
  const std::u16string& text(int i) const { return texts_[i]; }
  uint32_t total() const { return total_; }

  // Replaces slot i's text (an empty text releases it) and keeps the total.
  void Set(int i, std::u16string text);
  void Clear();

  static uint32_t TextSize(const std::u16string& text) {
    return static_cast<uint32_t>((text.size() + 1) * 2);
  }

 private:
  std::array<std::u16string, kRecordCount> texts_;
  uint32_t total_ = 0;
};

// Packs the texts of the records of kinds 3 and 6 one after another, in record order, into
// a text area of `text_size` bytes, and sets each such record's value to its text's offset.
// Slots that are empty, belong to records of other kinds, or would not fit are skipped and
// their records keep their value.
std::vector<uint8_t> PackTexts(const KeyTextTable& texts, SettingsImage& image, uint32_t text_size);

// The text that starts at byte `offset` (rounded down to even) of a text area, up to its
// terminator or the end of the area. nullopt when the offset lies outside the area or no
// terminator is found before its end.
std::optional<std::u16string> TextAt(std::span<const uint8_t> area, uint32_t offset);

}  // namespace tarvik::assign
