/*
 * Builds the shared helpers of the skin tests: one process-wide QApplication, pictures whose
 * pixels record their position or a shape, and files in a temporary folder. WritePicture passes
 * the picture through Encode and then Write, so a file's bytes follow the named format, whatever
 * its extension.
 */
#include "skin_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace tarvik::skin::testing {

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "skin_tests";
  static char* argv[] = {name, nullptr};
  // Allocated once and never deleted, so it outlives every fixture; argc and argv are static
  // because QApplication needs them valid for its whole life.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

QImage CoordinatePicture(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb(x, y, 0x80));
  }
  return picture;
}

QImage SolidPicture(int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(colour);
  return picture;
}

QImage RoundedShapePicture(int width, int height, int margin, int radius) {
  QImage picture(width, height, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 30, 40));
  painter.drawRoundedRect(QRect(margin, margin, width - 2 * margin, height - 2 * margin), radius,
                          radius);
  return picture;
}

SkinFolder::SkinFolder() : path_(dir_.path()) {}

void SkinFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(File(name));
  // If the file cannot be opened, nothing is written and nothing is reported.
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void SkinFolder::WritePicture(const QString& name, const QImage& picture,
                              const char* format) const {
  Write(name, Encode(picture, format));
}

QByteArray Encode(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Quality 100 keeps JPEG loss as low as the encoder allows.
  picture.save(&buffer, format, 100);
  return bytes;
}

}  // namespace tarvik::skin::testing
