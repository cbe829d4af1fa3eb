// Helpers of the skin tests: a QApplication for the whole test program, a temporary skin
// folder, and pictures whose pixels tell where they were taken from.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace tarvik::skin::testing {

// The one QApplication of the test program, made on first use (offscreen in the test runs).
void EnsureApplication();

// A fixture whose members may be pictures: the application exists before they are made.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() { EnsureApplication(); }
};

// Pixel (x, y) is qRgb(x, y, 0x80): a picture that tells which of its pixels a look shows.
// Coordinates must stay below 256.
QImage CoordinatePicture(int width, int height);
QImage SolidPicture(int width, int height, QColor colour);
// A white picture with a filled dark rounded rectangle inset by margin, drawn without
// antialiasing, so every pixel is either pure white or dark.
QImage RoundedShapePicture(int width, int height, int margin, int radius);

class SkinFolder {
 public:
  SkinFolder();
  const QString& Path() const { return path_; }
  QString File(const QString& name) const { return path_ + u'/' + name; }
  void Write(const QString& name, const QByteArray& bytes) const;
  // format: "PNG", "BMP", "JPG".
  void WritePicture(const QString& name, const QImage& picture, const char* format) const;

 private:
  QTemporaryDir dir_;
  QString path_;
};

// The bytes of a picture in a file format.
QByteArray Encode(const QImage& picture, const char* format);

}  // namespace tarvik::skin::testing
