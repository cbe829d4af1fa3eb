/*
 * Parses "x,y,w,h" rectangle records by hand instead of with a format reader, so that each number
 * is bounded while it is read. ParseRectRecord reads four numbers with ReadNumber, which moves a
 * shared position forward through the text, and returns a default record on any failure.
 * ReadRectRecord feeds it a layout key's text, or a fallback that parses to the same default.
 */
#include "skin/rect_record.h"

#include <QString>
#include <algorithm>
#include <optional>

namespace tarvik::skin {
namespace {

// What a missing key reads as; the text after the fourth number is ignored like any other.
constexpr char16_t kMissingRecord[] = u"1,1,1,1,x";

bool IsSpace(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// One "%d": blanks, an optional sign, at least one digit. Saturates instead of overflowing.
std::optional<int> ReadNumber(QStringView text, qsizetype& pos) {
  while (pos < text.size() && IsSpace(text[pos]))
    ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  const qsizetype first_digit = pos;
  long long value = 0;
  while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
    // The running value is capped at 32768, so a long digit run such as "99999999999" cannot
    // overflow long long; it reads as 32768 and is then clamped to 32767.
    value =
        std::min<long long>(value * 10 + (text[pos].unicode() - u'0'), kRectCoordinateLimit + 1LL);
    ++pos;
  }
  // No digits after the blanks and sign, as in "-" or ",", means no number at all.
  if (pos == first_digit) return std::nullopt;
  // Negative values are clamped too: "-40000" gives -32767.
  const long long limited =
      std::clamp<long long>(negative ? -value : value, -kRectCoordinateLimit, kRectCoordinateLimit);
  return static_cast<int>(limited);
}

}  // namespace

RectRecord ParseRectRecord(QStringView text) {
  int numbers[4] = {};
  qsizetype pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // Blanks are not skipped before a comma, so "1 ,2,3,4" fails here and reads as the default
      // record.
      if (pos >= text.size() || text[pos] != u',') return RectRecord{};
      ++pos;
    }
    const std::optional<int> number = ReadNumber(text, pos);
    if (!number) return RectRecord{};
    numbers[i] = *number;
  }
  // Only the sizes are raised to 0; "5,6,-3,4" gives x 5, y 6, width 0, height 4.
  return RectRecord{numbers[0], numbers[1], std::max(numbers[2], 0), std::max(numbers[3], 0)};
}

RectRecord ReadRectRecord(const platform::IniDocument& layout, QStringView section,
                          QStringView key) {
  return ParseRectRecord(layout.String(section, key, QString::fromUtf16(kMissingRecord)));
}

}  // namespace tarvik::skin
