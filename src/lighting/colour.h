// Colour values of the lighting code: 32 bits with red in the low byte, then green, then blue;
// three bytes red, green, blue on the wire; "R,G,B" in decimal in the user files.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tarvik::lighting {

using Colour = uint32_t;

constexpr Colour MakeColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
         static_cast<Colour>(blue) << 16;
}
constexpr uint8_t RedOf(Colour c) {
  return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GreenOf(Colour c) {
  return static_cast<uint8_t>(c >> 8 & 0xFF);
}
constexpr uint8_t BlueOf(Colour c) {
  return static_cast<uint8_t>(c >> 16 & 0xFF);
}
constexpr std::array<uint8_t, 3> RgbOf(Colour c) {
  return {RedOf(c), GreenOf(c), BlueOf(c)};
}

inline constexpr Colour kRed = MakeColour(255, 0, 0);
inline constexpr Colour kBlack = 0;

// "R,G,B" in decimal.
QString FormatColour(Colour c);

// Exactly out.size() comma-separated decimal integers, each with optional blanks around it and
// an optional sign; false for anything else (letters, empty parts, too few or too many parts,
// numbers that do not fit an int). False leaves `out` in an unspecified state.
bool ParseIntegers(QStringView text, std::span<int> out);

// "R,G,B" with each component 0..255; nullopt otherwise.
std::optional<Colour> ParseColour(QStringView text);

// A colour as a person types it: "R,G,B" as above, or six hex digits with or without a
// leading '#' ("#ff8000", "FF8000"); nullopt otherwise.
std::optional<Colour> ParseColourArgument(QStringView text);

}  // namespace tarvik::lighting
