// The program's icon and the three notification-area icons, as PNG with transparency.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skingen.h"

namespace tarvik::skingen {
namespace {

// Draws the program icon and the three notification-area icons with QPainter into transparent
// premultiplied-ARGB images and saves them into the skins folder. DrawKeyboardGlyph paints a
// keyboard inside any rectangle, with every measure a fraction of that rectangle, so the same code
// serves the 64-pixel tray icons and the 256-pixel program icon. TrayIcon places the glyph and
// adds the overlay that belongs to each TrayState. WriteIcons walks a fixed table of state and
// file name, then writes the program icon, and throws SourceError at the first save that fails.
enum class TrayState { kNoKeyboard, kAttached, kMacro };

// A keyboard seen from above: a rounded case with three rows of keys.
void DrawKeyboardGlyph(QPainter& p, const QRectF& r, const QColor& body, const QColor& keys,
                       bool rgb) {
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawRoundedRect(r, r.height() * 0.16, r.height() * 0.16);
  const double pad = r.height() * 0.14;
  const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
  const int cols = 6;
  const double kw = inner.width() / cols;
  const double kh = inner.height() / 3;
  const QColor stops[] = {QColor(0xff, 0x3d, 0x7f), QColor(0xa3, 0x5c, 0xff),
                          QColor(0x2e, 0x8b, 0xff), QColor(0x2e, 0xe6, 0xff),
                          QColor(0x5c, 0xff, 0x9d), QColor(0xff, 0xd2, 0x2e)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < cols; ++col) {
      // The third row keeps only its first and last key: with cols = 6, columns 1 to 4 are skipped
      // and left free for the space bar drawn after the loop.
      if (row == 2 && col > 0 && col < cols - 1) continue;
      // The colour index is (col + row) % 6, so each row starts one stop later: col 0 takes
      // stops[0] in row 0, stops[1] in row 1 and stops[2] in row 2.
      p.setBrush(rgb ? stops[(col + row) % 6] : keys);
      p.drawRoundedRect(QRectF(inner.left() + col * kw + kw * 0.12,
                               inner.top() + row * kh + kh * 0.14, kw * 0.76, kh * 0.72),
                        kw * 0.15, kw * 0.15);
    }
  }
  // The space bar.
  p.setBrush(rgb ? stops[3] : keys);
  // The bar starts where column 1's key would start (1.12 kw) and is 3.76 kw wide, so it ends at
  // 4.88 kw, the right edge of column 4's key (4 kw + 0.12 kw + 0.76 kw). It covers exactly the
  // gap left by the skip in the loop.
  p.drawRoundedRect(
      QRectF(inner.left() + kw * 1.12, inner.top() + 2 * kh + kh * 0.14, kw * 3.76, kh * 0.72),
      kw * 0.15, kw * 0.15);
}

QImage TrayIcon(int size, TrayState state) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // The glyph takes 92% of the width and the band from 22% to 78% of the height, which leaves room
  // above and below for the crossing bar and the play badge.
  const QRectF kb(s * 0.04, s * 0.22, s * 0.92, s * 0.56);
  switch (state) {
    case TrayState::kNoKeyboard:
      DrawKeyboardGlyph(p, kb, QColor(0x5a, 0x60, 0x6c), QColor(0x2a, 0x2e, 0x36), false);
      // A red bar across: no keyboard.
      p.setPen(QPen(QColor(0x11, 0x13, 0x18), s * 0.16, Qt::SolidLine, Qt::RoundCap));
      // The same line is drawn twice: first dark and 0.16 s wide, then in the danger colour and
      // 0.09 s wide on top. The red bar is left with a dark rim 0.035 s wide on each side that
      // sets it apart from the keys.
      p.drawLine(QPointF(s * 0.16, s * 0.86), QPointF(s * 0.84, s * 0.14));
      p.setPen(QPen(theme::kDanger, s * 0.09, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(s * 0.16, s * 0.86), QPointF(s * 0.84, s * 0.14));
      break;
    case TrayState::kAttached:
      DrawKeyboardGlyph(p, kb, QColor(0x1c, 0x20, 0x28), QColor(0, 0, 0), true);
      break;
    case TrayState::kMacro: {
      DrawKeyboardGlyph(p, kb, QColor(0x1c, 0x20, 0x28), QColor(0, 0, 0), true);
      // A play badge: a macro is running on the keyboard.
      const QPointF c(s * 0.72, s * 0.7);
      // Centre (0.72 s, 0.7 s) with radius 0.27 s puts the badge's right edge at 0.99 s and its
      // bottom at 0.97 s, so it stays inside the image while covering the keyboard's lower right.
      const double rad = s * 0.27;
      p.setPen(QPen(QColor(0x11, 0x13, 0x18), s * 0.05));
      p.setBrush(theme::kDanger);
      p.drawEllipse(c, rad, rad);
      QPainterPath play;
      // The triangle points right: two corners left of the centre at ±0.48 rad vertically, and the
      // tip at +0.52 rad on the centre line.
      play.moveTo(c.x() - rad * 0.34, c.y() - rad * 0.48);
      play.lineTo(c.x() + rad * 0.52, c.y());
      play.lineTo(c.x() - rad * 0.34, c.y() + rad * 0.48);
      play.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawPath(play);
      break;
    }
  }
  return image;
}

QImage ProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
  QLinearGradient bg(tile.topLeft(), tile.bottomRight());
  bg.setColorAt(0, QColor(0x1d, 0x22, 0x2d));
  bg.setColorAt(1, QColor(0x0b, 0x0d, 0x12));
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(tile, s * 0.2, s * 0.2);
  // The RGB glow under the keyboard.
  QLinearGradient glow(tile.topLeft(), tile.topRight());
  glow.setColorAt(0, QColor(0xff, 0x3d, 0x7f, 150));
  glow.setColorAt(0.5, QColor(0xa3, 0x5c, 0xff, 150));
  glow.setColorAt(1, QColor(0x2e, 0xe6, 0xff, 150));
  p.setBrush(glow);
  // The glow strip runs from 0.62 s to 0.72 s in height. The keyboard drawn next ends at 0.68 s
  // (0.26 + 0.42), so it covers the strip's top part and only the lower part shows under the case.
  p.drawRoundedRect(QRectF(s * 0.14, s * 0.62, s * 0.72, s * 0.1), s * 0.05, s * 0.05);
  DrawKeyboardGlyph(p, QRectF(s * 0.14, s * 0.26, s * 0.72, s * 0.42), QColor(0x26, 0x2b, 0x36),
                    QColor(0, 0, 0), true);
  p.setPen(QPen(QColor(0x2e, 0xe6, 0xff, 90), s * 0.012));
  p.setBrush(Qt::NoBrush);
  // The border is inset by 0.006 s, half of its 0.012 s pen, so the whole stroke lies inside the
  // tile's edge.
  p.drawRoundedRect(tile.adjusted(s * 0.006, s * 0.006, -s * 0.006, -s * 0.006), s * 0.2, s * 0.2);
  return image;
}

}  // namespace

void WriteIcons(const Context& ctx) {
  const struct {
    TrayState state;
    const char* name;
  } kTray[] = {{TrayState::kNoKeyboard, "tray_none.png"},
               {TrayState::kAttached, "tray_keyboard.png"},
               {TrayState::kMacro, "tray_macro.png"}};
  for (const auto& t : kTray) {
    const QString path = ctx.skins + u'/' + QLatin1String(t.name);
    // Every tray icon is rendered at 64 pixels. A failed save throws at once, so the icons later
    // in the table and the program icon are not written.
    if (!SaveImage(TrayIcon(64, t.state), path))
      throw SourceError{QStringLiteral("cannot write ") + path};
  }
  const QString path = ctx.skins + QStringLiteral("/tarvik.png");
  if (!SaveImage(ProgramIcon(256), path)) throw SourceError{QStringLiteral("cannot write ") + path};
}

}  // namespace tarvik::skingen
