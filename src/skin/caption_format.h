// Caption text formats of the skin: the flag values the layouts and callers were written with,
// mapped to Qt's text flags.
#pragma once

namespace tarvik::skin {

namespace caption {
inline constexpr int kLeft = 0x0000;
inline constexpr int kCenter = 0x0001;
inline constexpr int kRight = 0x0002;
inline constexpr int kVCenter = 0x0004;  // with kSingleLine only
inline constexpr int kBottom = 0x0008;   // with kSingleLine only
inline constexpr int kWordBreak = 0x0010;
inline constexpr int kSingleLine = 0x0020;
inline constexpr int kNoPrefix = 0x0800;  // '&' is shown, not taken as a mnemonic marker
inline constexpr int kEndEllipsis = 0x8000;
// Centred both ways on one line: the default.
inline constexpr int kDefault = kCenter | kVCenter | kSingleLine;
}  // namespace caption

// Qt::AlignmentFlag | Qt::TextFlag bits for QPainter::drawText.
int QtTextFlags(int format);

}  // namespace tarvik::skin
