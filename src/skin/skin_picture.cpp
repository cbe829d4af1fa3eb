/*
 * Decodes skin pictures and cuts them down to look surfaces. SurfaceStore caches each surface
 * under its client size and path, so one picture rendered for one window size is made only once.
 */
#include "skin/skin_picture.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tarvik::skin {

QImage LoadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  QImageReader reader(&file);
  // The decoder is chosen from the file's bytes, not from its extension.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

QPixmap RenderPicture(const QString& path, QSize client_size) {
  // Negative sizes count as 0. For a 400x300 client the area is 500x400: an 800x600 picture is cut
  // to 500x400, and a 200x50 one is kept whole.
  const QRect area(0, 0, std::max(client_size.width(), 0) + kSurfaceMargin,
                   std::max(client_size.height(), 0) + kSurfaceMargin);
  QImage picture = LoadPicture(path);
  if (picture.isNull()) return QPixmap();
  const QRect covered = picture.rect().intersected(area);
  if (covered != picture.rect()) picture = picture.copy(covered);
  return QPixmap::fromImage(std::move(picture));
}

QPixmap RenderPicture(const QString& path, const QWidget& window) {
  return RenderPicture(path, window.size());
}

QPixmap SurfaceStore::Surface(const QString& path, QSize client_size) {
  // Both the size and the path are in the key, so one picture used at two window sizes gives two
  // entries.
  const QString key =
      QStringLiteral("%1x%2:%3").arg(client_size.width()).arg(client_size.height()).arg(path);
  auto found = surfaces_.constFind(key);
  if (found != surfaces_.constEnd()) return *found;
  const QPixmap surface = RenderPicture(path, client_size);
  // A null surface from a failed render is stored too, so the file is not tried again.
  surfaces_.insert(key, surface);
  return surface;
}

}  // namespace tarvik::skin
