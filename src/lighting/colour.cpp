/*
 * Parses and formats the colour strings found in user files and typed arguments. ParseColour
 * builds on ParseIntegers, which splits the text at commas and hands each part to ParseInteger.
 * ParseColourArgument adds a six-digit hex form and falls back to the same decimal path whenever a
 * comma is present.
 */
#include "lighting/colour.h"

#include <limits>

namespace tarvik::lighting {
namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

// One decimal integer with optional blanks around it and an optional sign.
std::optional<int> ParseInteger(QStringView part) {
  qsizetype begin = 0;
  qsizetype end = part.size();
  while (begin < end && IsBlank(part[begin]))
    ++begin;
  while (end > begin && IsBlank(part[end - 1]))
    --end;
  bool negative = false;
  if (begin < end && (part[begin] == u'-' || part[begin] == u'+')) {
    negative = part[begin] == u'-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  long long value = 0;
  for (qsizetype i = begin; i < end; ++i) {
    const char16_t c = part[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Stopping at INT_MAX + 1 keeps the long long from overflowing on a long run of digits while
    // still letting -2147483648 through. The range check below then refuses +2147483648.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

QString FormatColour(Colour c) {
  return QStringLiteral("%1,%2,%3").arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c));
}

bool ParseIntegers(QStringView text, std::span<int> out) {
  std::size_t n = 0;
  qsizetype begin = 0;
  while (true) {
    qsizetype comma = text.indexOf(u',', begin);
    const qsizetype end = comma < 0 ? text.size() : comma;
    // This is checked before each part is parsed, so "1,2,3,4" into three slots fails at the
    // fourth part.
    if (n == out.size()) return false;  // more parts than wanted
    const std::optional<int> value = ParseInteger(text.sliced(begin, end - begin));
    if (!value) return false;
    out[n++] = *value;
    if (comma < 0) break;
    begin = comma + 1;
  }
  // Too few parts fail here: "1,2" into three slots ends with n at 2. Empty text yields one empty
  // part, which ParseInteger has already refused.
  return n == out.size();
}

std::optional<Colour> ParseColour(QStringView text) {
  std::array<int, 3> rgb{};
  if (!ParseIntegers(text, rgb)) return std::nullopt;
  for (const int component : rgb) {
    if (component < 0 || component > 255) return std::nullopt;
  }
  return MakeColour(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                    static_cast<uint8_t>(rgb[2]));
}

std::optional<Colour> ParseColourArgument(QStringView text) {
  // Any comma selects the decimal form, so "#1,2,3" fails rather than being read as hex.
  if (text.contains(u',')) return ParseColour(text);
  if (text.startsWith(u'#')) text = text.mid(1);
  constexpr qsizetype kHexDigits = 6;
  if (text.size() != kHexDigits) return std::nullopt;
  // Anything other than digits and a-f is refused, so strings such as "+fff00" never reach toUInt.
  for (const QChar c : text) {
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return std::nullopt;
  }
  bool ok = false;
  const uint32_t rgb = text.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  // The text holds red in its top byte: "#ff8000" gives red 255, green 128 and blue 0, which
  // MakeColour stores with red in the low byte.
  return MakeColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb));
}

}  // namespace tarvik::lighting
