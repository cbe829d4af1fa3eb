// The texts of the assignment records of kinds 3 (program path) and 6 (text block): one slot
// per record of the image (block x 512 + record), each either empty (no text) or holding a
// UTF-16 text whose size counts its terminator, plus the running total of all sizes. An empty
// text is a text too: it takes two bytes (its terminator), so that its record keeps an offset
// of its own in a file's text area.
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
  uint32_t size(int i) const { return texts_[i] ? TextSize(*texts_[i]) : 0; }
  bool has_text(int i) const { return texts_[i].has_value(); }
  // Slot i's text; empty when the slot holds none.
  const std::u16string& text(int i) const;
  uint32_t total() const { return total_; }

  // Gives slot i a text (an empty one too) and keeps the total.
  void Set(int i, std::u16string text);
  // Frees slot i's text and keeps the total.
  void Release(int i);
  void Clear();

  static uint32_t TextSize(const std::u16string& text) {
    return static_cast<uint32_t>((text.size() + 1) * 2);
  }

 private:
  std::array<std::optional<std::u16string>, kRecordCount> texts_;
  uint32_t total_ = 0;
};

// Packs the texts of the records of kinds 3 and 6 one after another, in record order, into a
// text area and sets each such record's value to its text's offset. Every such record gets a
// text in the area: a record whose slot holds none gets an empty one, so that no record is
// left with an offset into somebody else's text. Texts of records of other kinds are not
// packed. The area is as long as the texts packed; stamp the header with its size.
[[nodiscard]] std::vector<uint8_t> PackTexts(const KeyTextTable& texts, SettingsImage& image);

// The text that starts at byte `offset` (rounded down to even) of a text area, up to its
// terminator or the end of the area. nullopt when the offset lies outside the area or no
// terminator is found before its end.
[[nodiscard]] std::optional<std::u16string> TextAt(std::span<const uint8_t> area, uint32_t offset);

}  // namespace tarvik::assign
