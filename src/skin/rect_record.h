// Rectangle records of the skin layout files: "x,y,w,h" in client pixels, one per control key.
#pragma once

#include <QRect>
#include <QStringView>

#include "platform/ini_document.h"

namespace tarvik::skin {

struct RectRecord {
  int x = 1;
  int y = 1;
  int width = 1;
  int height = 1;

  QRect Rect() const { return QRect(x, y, width, height); }
  // A control placed at (1, 1) has no place of its own in the skin: image buttons there are
  // disabled.
  bool IsUnplaced() const { return x == 1 && y == 1; }
  friend bool operator==(const RectRecord&, const RectRecord&) = default;
};

// Coordinates are kept within what a window system can place, so that x + width never
// overflows and no control gets a negative size.
inline constexpr int kRectCoordinateLimit = 32767;

// Reads "%d,%d,%d,%d": blanks may precede each number, a comma must follow each of the first
// three directly, and anything after the fourth number is ignored. Text that does not give four
// numbers reads as a missing record (1,1,1,1). Numbers are clamped to +-kRectCoordinateLimit,
// sizes to 0 and above.
RectRecord ParseRectRecord(QStringView text);

// The record of a key; a missing key reads as 1,1,1,1.
RectRecord ReadRectRecord(const platform::IniDocument& layout, QStringView section,
                          QStringView key);

}  // namespace tarvik::skin
