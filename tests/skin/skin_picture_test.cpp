// Look surfaces: size, unscaled drawing, decoding by content, and pictures that are missing,
// damaged or not pictures at all.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "skin/skin_picture.h"
#include "skin_test_support.h"

namespace tarvik::skin {
namespace {

using testing::CoordinatePicture;
using testing::SkinFolder;

class SkinPicture : public testing::ApplicationTest {
 protected:
  SkinFolder folder_;
};

TEST_F(SkinPicture, SurfaceIsThePictureUnscaledWithinClientSizePlusHundred) {
  folder_.WritePicture("look.png", CoordinatePicture(150, 120), "PNG");
  folder_.WritePicture("big.png", CoordinatePicture(250, 250), "PNG");
  folder_.WritePicture("tall.png", CoordinatePicture(40, 250), "PNG");
  folder_.WritePicture("arrow.png", CoordinatePicture(16, 12), "PNG");
  const struct {
    const char* name;
    QSize client;
    QSize surface;
  } cases[] = {
      {"look.png", {60, 40}, {150, 120}},   // within client + 100: all of it
      {"big.png", {60, 40}, {160, 140}},    // cut at client + 100
      {"tall.png", {40, 200}, {40, 250}},   // a tall window keeps the picture below its width
      {"arrow.png", {900, 600}, {16, 12}},  // a small picture stays small
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage surface = RenderPicture(folder_.File(c.name), c.client).toImage();
    ASSERT_EQ(surface.size(), c.surface);
    const QPoint last(c.surface.width() - 1, c.surface.height() - 1);
    for (const QPoint p : {QPoint(0, 0), last / 2, last})
      EXPECT_EQ(surface.pixel(p), qRgb(p.x(), p.y(), 0x80)) << p.x() << "," << p.y();
  }
}

TEST_F(SkinPicture, DecodesByContentWhateverTheName) {
  const QImage picture = CoordinatePicture(30, 20);
  const struct {
    const char* name;
    const char* format;
  } cases[] = {{"a.jpg", "PNG"}, {"b.jpg", "BMP"}, {"c.bmp", "JPG"}, {"d.png", "BMP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.WritePicture(c.name, picture, c.format);
    EXPECT_EQ(LoadPicture(folder_.File(c.name)).size(), picture.size());
  }
}

TEST_F(SkinPicture, BadPicturesGiveNoPictureAndNoSurface) {
  const QByteArray jpeg = testing::Encode(CoordinatePicture(30, 20), "JPG");
  folder_.Write("empty.jpg", QByteArray());
  folder_.Write("garbage.jpg", QByteArray(5000, '\x5a'));
  folder_.Write("header_only.jpg", jpeg.left(20));
  folder_.Write("bmp_header.bmp", testing::Encode(CoordinatePicture(30, 20), "BMP").left(40));
  for (const char* name :
       {"missing.jpg", "empty.jpg", "garbage.jpg", "header_only.jpg", "bmp_header.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(LoadPicture(folder_.File(name)).isNull());
    EXPECT_TRUE(RenderPicture(folder_.File(name), QSize(10, 10)).isNull());
  }
  // A folder is not a picture either.
  EXPECT_TRUE(LoadPicture(folder_.Path()).isNull());
}

TEST_F(SkinPicture, TruncatedJpegDecodesAsFarAsItGoes) {
  const QByteArray jpeg = testing::Encode(CoordinatePicture(200, 150), "JPG");
  folder_.Write("cut.jpg", jpeg.left(jpeg.size() / 2));
  const QImage picture = LoadPicture(folder_.File("cut.jpg"));
  // Either refused or the full size: never a picture of some other size.
  if (!picture.isNull()) {
    EXPECT_EQ(picture.size(), QSize(200, 150));
  }
  const QPixmap surface = RenderPicture(folder_.File("cut.jpg"), QSize(50, 50));
  EXPECT_TRUE(surface.isNull() || surface.size() == QSize(150, 150));
}

TEST_F(SkinPicture, StoreMakesEachSurfaceOnceAndSharesIt) {
  folder_.WritePicture("n.png", CoordinatePicture(20, 20), "PNG");
  folder_.WritePicture("o.png", CoordinatePicture(20, 20), "PNG");
  SurfaceStore store;
  const QPixmap first = store.Surface(folder_.File("n.png"), QSize(20, 20));
  const QPixmap again = store.Surface(folder_.File("n.png"), QSize(20, 20));
  const QPixmap other = store.Surface(folder_.File("o.png"), QSize(20, 20));
  EXPECT_EQ(first.cacheKey(), again.cacheKey());
  EXPECT_NE(first.cacheKey(), other.cacheKey());
  EXPECT_EQ(store.size(), 2);
  // A picture rewritten after its surface was made does not change it: made once per run.
  folder_.WritePicture("n.png", CoordinatePicture(5, 5), "PNG");
  EXPECT_EQ(store.Surface(folder_.File("n.png"), QSize(20, 20)).cacheKey(), first.cacheKey());
}

}  // namespace
}  // namespace tarvik::skin
