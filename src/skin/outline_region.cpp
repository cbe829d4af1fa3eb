/*
 * Turns an outline picture into a window region. Each row is split into runs of inside pixels, and
 * consecutive rows with identical runs grow one band of rectangles instead of adding new ones.
 */
#include "skin/outline_region.h"

#include <QList>
#include <QRect>

namespace tarvik::skin {
namespace {

bool IsInside(QRgb pixel) {
  if (qAlpha(pixel) == 0) return false;
  // Fully transparent and pure white pixels are outside. Any other colour, even one close to
  // white, is inside.
  return !(qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255);
}

// The runs of one row, left to right, as one-row rectangles.
void AppendRuns(const QRgb* row, int width, int y, QList<QRect>& runs) {
  int x = 0;
  while (x < width) {
    while (x < width && !IsInside(row[x]))
      ++x;
    const int begin = x;
    while (x < width && IsInside(row[x]))
      ++x;
    // Example: a row whose inside pixels are x 3 to 7 and 10 to 11 adds the rectangles (3, y, 5,
    // 1) and (10, y, 2, 1).
    if (x > begin) runs.append(QRect(begin, y, x - begin, 1));
  }
}

bool SameRuns(const QList<QRect>& rects, qsizetype band_begin, const QList<QRect>& row) {
  if (rects.size() - band_begin != row.size()) return false;
  for (qsizetype i = 0; i < row.size(); ++i) {
    const QRect& band_rect = rects[band_begin + i];
    if (band_rect.left() != row[i].left() || band_rect.width() != row[i].width()) return false;
  }
  return true;
}

}  // namespace

QRegion OutlineRegion(const QImage& outline) {
  if (outline.isNull()) return QRegion();
  const QImage pixels = outline.convertToFormat(QImage::Format_ARGB32);
  // Y-X banded, non-overlapping, never abutting: the form QRegion::setRects takes directly.
  QList<QRect> rects;
  qsizetype band_begin = 0;
  QList<QRect> row_runs;
  for (int y = 0; y < pixels.height(); ++y) {
    row_runs.clear();
    AppendRuns(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), y, row_runs);
    // The last band must end on the row above, so a row with no runs ends it. Rows 0 to 9, each
    // with one run from 5 to 19, become the single rectangle (5, 0, 15, 10).
    const bool extends_band = band_begin < rects.size() && rects[band_begin].bottom() == y - 1 &&
                              SameRuns(rects, band_begin, row_runs);
    if (extends_band) {
      for (qsizetype i = band_begin; i < rects.size(); ++i)
        rects[i].setBottom(y);
    } else if (!row_runs.isEmpty()) {
      band_begin = rects.size();
      rects.append(row_runs);
    }
  }
  QRegion region;
  if (!rects.isEmpty()) region.setRects(rects.constData(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace tarvik::skin
