// The window's shape from its outline picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "skin/outline_region.h"
#include "skin_test_support.h"

namespace tarvik::skin {
namespace {

// The region holds exactly the picture's pixels that are not pure white.
void ExpectShapeOf(const QRegion& region, const QImage& picture) {
  int mismatches = 0;
  for (int y = -1; y <= picture.height(); ++y) {
    for (int x = -1; x <= picture.width(); ++x) {
      const bool inside = picture.valid(x, y) && (picture.pixel(x, y) & 0xffffff) != 0xffffff;
      if (region.contains(QPoint(x, y)) != inside && ++mismatches <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " inside=" << inside;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(OutlineRegion, WhiteFrameAroundRoundedShapeGivesThatShape) {
  const QImage picture = testing::RoundedShapePicture(120, 80, 6, 18);
  const QRegion region = OutlineRegion(picture);
  ExpectShapeOf(region, picture);
  EXPECT_EQ(region.boundingRect(), QRect(6, 6, 108, 68));
  // The corners are cut: the shape is round, not its bounding box.
  EXPECT_FALSE(region.contains(QPoint(6, 6)));
  // Rows with the same runs share a band: the straight middle part is one rectangle.
  EXPECT_LT(region.rectCount(), 2 * 18 + 2);
}

TEST(OutlineRegion, RowsWithSeveralRunsAndHoles) {
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRect(4, 4, 40, 40));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(14, 14, 20, 20));  // a hole
  painter.setBrush(QColor(255, 255, 254));     // almost white is inside
  painter.drawRect(50, 0, 3, 48);
  painter.end();
  picture.setPixel(63, 47, qRgb(0, 0, 0));  // a single pixel in the corner
  ExpectShapeOf(OutlineRegion(picture), picture);
}

TEST(OutlineRegion, AllWhiteOrNoPictureGivesNoShape) {
  EXPECT_TRUE(OutlineRegion(testing::SolidPicture(50, 30, Qt::white)).isEmpty());
  EXPECT_TRUE(OutlineRegion(QImage()).isEmpty());
}

TEST(OutlineRegion, FullyTransparentPixelsAreOutside) {
  QImage picture = testing::SolidPicture(20, 10, Qt::transparent);
  picture.setPixel(5, 5, qRgba(200, 0, 0, 255));
  EXPECT_EQ(OutlineRegion(picture), QRegion(5, 5, 1, 1));
}

}  // namespace
}  // namespace tarvik::skin
