#include "skin/skin_picture.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace tarvik::skin {

QImage LoadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

QPixmap RenderPicture(const QString& path, QSize client_size) {
  const QSize size(std::max(client_size.width(), 0) + kSurfaceMargin,
                   std::max(client_size.height(), 0) + kSurfaceMargin);
  QPixmap surface(size);
  surface.fill(Qt::transparent);
  const QImage picture = LoadPicture(path);
  if (!picture.isNull()) {
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), picture);
  }
  return surface;
}

QPixmap RenderPicture(const QString& path, const QWidget& window) {
  return RenderPicture(path, window.size());
}

QPixmap SurfaceStore::Surface(const QString& path, QSize client_size) {
  const QString key =
      QStringLiteral("%1x%2:%3").arg(client_size.width()).arg(client_size.height()).arg(path);
  auto found = surfaces_.constFind(key);
  if (found != surfaces_.constEnd()) return *found;
  const QPixmap surface = RenderPicture(path, client_size);
  surfaces_.insert(key, surface);
  return surface;
}

}  // namespace tarvik::skin
