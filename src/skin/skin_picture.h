// Skin pictures and the look surfaces made from them.
#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace tarvik::skin {

// Decodes a picture file by its content (BMP, JPEG, GIF or PNG, whatever the name says). A null
// image when the file cannot be opened or read or does not decode; a truncated file decodes as
// far as the decoder gets.
QImage LoadPicture(const QString& path);

// The extra width and height of a look surface beyond the window's client area.
inline constexpr int kSurfaceMargin = 100;

// A look surface for a window with the given client size: the picture unscaled at (0, 0),
// clipped to the client area grown by kSurfaceMargin to the right and below. Only what the
// picture covers is stored; the rest of that area is empty, so a look taken from there (or from
// a missing or undecodable picture, which gives a null surface) shows what lies behind the
// button. Storing no empty margin keeps small pictures such as the arrows small.
QPixmap RenderPicture(const QString& path, QSize client_size);
QPixmap RenderPicture(const QString& path, const QWidget& window);

// The surfaces of one window family, made once and kept for the rest of the run. Asking twice
// for one picture gives the same pixmap (shared, not copied), so a look set that repeats a
// picture costs nothing more.
class SurfaceStore {
 public:
  QPixmap Surface(const QString& path, QSize client_size);
  qsizetype size() const { return surfaces_.size(); }

 private:
  QHash<QString, QPixmap> surfaces_;
};

}  // namespace tarvik::skin
