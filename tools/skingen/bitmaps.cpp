// The lighting panel's bitmaps. Each is drawn at the size of the control that shows it, on a
// copy of the window's background under that control, so it sits in the panel seamlessly.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "skingen.h"

namespace tarvik::skingen {
namespace {

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor Alpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// A small rounded toggle: off is a dark groove, on the accent with the knob to the right.
void DrawSwitch(QPainter& p, const QRectF& r, bool on, const QString& icon, bool rainbow) {
  // The track is inset 3 pixels on each side and 4 at top and bottom; a radius of half its height
  // rounds the ends fully.
  const QRectF track = r.adjusted(3, 4, -3, -4);
  const double radius = track.height() / 2;
  if (on) {
    QLinearGradient g(track.topLeft(), track.topRight());
    if (rainbow) {
      g.setColorAt(0, QColor(0xff, 0x3d, 0x7f));
      g.setColorAt(0.35, QColor(0xff, 0xc8, 0x3d));
      g.setColorAt(0.65, QColor(0x5c, 0xff, 0x9d));
      g.setColorAt(1, QColor(0x2e, 0x8b, 0xff));
    } else {
      g.setColorAt(0, theme::kAccent);
      g.setColorAt(1, theme::kAccent2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
  } else {
    p.setPen(QPen(QColor(0x33, 0x38, 0x44), 1));
    p.setBrush(QColor(0x0f, 0x11, 0x15));
  }
  p.drawRoundedRect(track, radius, radius);
  // The knob's diameter is the track height less 6, and its centre sits 3 + knob / 2 in from the
  // end, leaving a 3 pixel gap. For a 48 by 24 control the track is 42 by 16 and the knob is 10
  // across.
  const double knob = track.height() - 6;
  const QPointF c(on ? track.right() - 3 - knob / 2 : track.left() + 3 + knob / 2,
                  track.center().y());
  p.setPen(Qt::NoPen);
  p.setBrush(on ? QColor(0xf4, 0xf7, 0xfb) : QColor(0x5a, 0x61, 0x6e));
  p.drawEllipse(c, knob / 2, knob / 2);
  if (!icon.isEmpty()) {
    // The icon fills 72% of the knob, centred on it.
    const double s = knob * 0.72;
    DrawIcon(p, icon, QRectF(c.x() - s / 2, c.y() - s / 2, s, s),
             on ? QColor(0x10, 0x14, 0x1c) : QColor(0x1a, 0x1d, 0x24));
  }
}

// A choice among two or more: selected is the accent-lit face.
void DrawChoice(QPainter& p, const QRectF& r, bool selected, const QString& icon) {
  DrawFace(p, r.toRect(), selected ? Look::kSelected : Look::kNormal, theme::kAccent, false);
  // The icon is 55% of the control's shorter side, centred.
  const double s = qMin(r.width(), r.height()) * 0.55;
  DrawIcon(p, icon, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s),
           selected ? theme::kAccent : QColor(0x9a, 0xa2, 0xb0));
}

void DrawSwatch(QPainter& p, const QRectF& r, const QColor& colour, bool chosen) {
  // The white outline of a chosen swatch is drawn first, so the chip then covers its inner part.
  const QRectF chip = r.adjusted(5, 3, -5, -3);
  if (chosen) {
    p.setPen(QPen(QColor(0xf4, 0xf7, 0xfb), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(2, 1, -2, -1), 7, 7);
  }
  QLinearGradient g(chip.topLeft(), chip.bottomLeft());
  g.setColorAt(0, colour.lighter(chosen ? 125 : 105));
  g.setColorAt(1, colour.darker(chosen ? 110 : 160));
  p.setPen(QPen(chosen ? colour.lighter(150) : colour.darker(220), 1));
  p.setBrush(g);
  p.drawRoundedRect(chip, 5, 5);
  if (chosen) {
    QPainterPath tick(QPointF(chip.center().x() - 5, chip.center().y()));
    tick.lineTo(chip.center().x() - 1.5, chip.center().y() + 4);
    tick.lineTo(chip.center().x() + 5.5, chip.center().y() - 4);
    p.setPen(QPen(QColor(0x0b, 0x0d, 0x11), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else {
    // An unchosen chip gets a translucent black wash that darkens it.
    p.fillRect(chip.adjusted(1, 1, -1, -1), Alpha(Qt::black, 70));
  }
}

// A five-step track with the thumb at `position` (0..4).
void DrawTrack(QPainter& p, const QRectF& r, int position, const QColor& from, const QColor& to,
               bool glow) {
  // The ends lie 12 pixels in from each side. For a control at x 0 and 204 wide, left is 12, right
  // is 192 and the step is 45, giving the same five x positions as the slider's steps.
  const double left = r.left() + 12, right = r.right() - 12;
  const double y = r.center().y();
  const double step = (right - left) / 4;
  const double x = left + step * position;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x0c, 0x0e, 0x12));
  p.drawRoundedRect(QRectF(left - 3, y - 3, right - left + 6, 6), 3, 3);
  QLinearGradient fill(QPointF(left, y), QPointF(right, y));
  fill.setColorAt(0, from);
  fill.setColorAt(1, to);
  p.setBrush(fill);
  // The lit fill runs from left - 3 to x + 3, so at position 0 only a 6 pixel cap shows. Its
  // gradient spans the whole track, so the fill ends in the colour of the thumb's place.
  p.drawRoundedRect(QRectF(left - 3, y - 3, x - left + 6, 6), 3, 3);
  for (int i = 0; i <= 4; ++i) {
    const double nx = left + step * i;
    // Dots up to and including the position are lit.
    p.setBrush(i <= position ? QColor(0xf4, 0xf7, 0xfb, 200) : QColor(0x3a, 0x40, 0x4c));
    p.drawEllipse(QPointF(nx, y), 1.6, 1.6);
  }
  if (glow) {
    // The halo is drawn before the thumb, so the thumb stays on top of it.
    QRadialGradient halo(QPointF(x, y), 16);
    halo.setColorAt(0, Alpha(to, 140));
    halo.setColorAt(1, Alpha(to, 0));
    p.setBrush(halo);
    p.drawEllipse(QPointF(x, y), 16, 16);
  }
  p.setBrush(QColor(0xf4, 0xf7, 0xfb));
  p.setPen(QPen(to, 2));
  p.drawEllipse(QPointF(x, y), 7.5, 7.5);
}

// One frame of the busy bar: a bright segment sweeping across, ten frames a loop.
void DrawBusy(QPainter& p, const QRectF& r, int frame) {
  const QRectF bar(r.left() + 2, r.center().y() - 3, r.width() - 4, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x0c, 0x0e, 0x12));
  p.drawRoundedRect(bar, 3, 3);
  const double seg = bar.width() * 0.34;
  const double travel = bar.width() + seg;
  // With a bar 100 wide, the segment is 34 and the travel is 134. Frame 0 puts x at left - 34,
  // clipped out of sight; frame 5 puts it at left + 33; frame 9 puts it at left + 86.6, so part of
  // it passes the right end.
  const double x = bar.left() - seg + travel * frame / 10.0;
  p.save();
  p.setClipRect(bar);
  QLinearGradient g(QPointF(x, 0), QPointF(x + seg, 0));
  g.setColorAt(0, Alpha(theme::kAccent2, 0));
  g.setColorAt(0.5, theme::kAccent2);
  g.setColorAt(1, theme::kAccent);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(x, bar.top(), seg, bar.height()), 3, 3);
  // The part that left on the right comes back in on the left.
  if (x + seg > bar.right())
    p.drawRoundedRect(QRectF(x - travel, bar.top(), seg, bar.height()), 3, 3);
  p.restore();
}

}  // namespace

void WritePanelBitmaps(const Context& ctx, const Window& window, const QImage& background) {
  // Each bitmap name keeps the rect of the first control that lists it, so it is drawn once. The
  // QMap then visits the names in sorted order.
  QMap<QString, QRect> place;
  for (const Control& c : window.controls) {
    for (const QString& name : c.bitmaps) {
      if (!place.contains(name)) place.insert(name, c.rect);
    }
  }
  const QColor red(0xff, 0x2d, 0x3f), yellow(0xff, 0xd2, 0x2e), green(0x2e, 0xe0, 0x6a),
      blue(0x2e, 0x7b, 0xff);
  for (auto it = place.begin(); it != place.end(); ++it) {
    const QString& name = it.key();
    // RGB32 drops alpha, so the saved bitmap is opaque, with the panel background under the
    // drawing.
    QImage image = background.copy(it.value()).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(image.size()));
    bool number = false;
    // number stays false for names that are not whole numbers. The numeric branches are reached
    // only after every named branch fails.
    const int n = name.toInt(&number);
    if (name == u"dengup" || name == u"dengdown") {
      DrawSwitch(p, r, name == u"dengdown", QStringLiteral("bulb"), false);
    } else if (name == u"sjsup" || name == u"sjsdown") {
      DrawSwitch(p, r, name == u"sjsdown", QString(), true);
    } else if (name == u"leftup" || name == u"leftdown") {
      DrawChoice(p, r, name == u"leftdown", QStringLiteral("left"));
    } else if (name == u"rightup" || name == u"rightdown") {
      DrawChoice(p, r, name == u"rightdown", QStringLiteral("right"));
    } else if (name == u"upup" || name == u"updown") {
      DrawChoice(p, r, name == u"updown", QStringLiteral("up"));
    } else if (name == u"downup" || name == u"downdown") {
      DrawChoice(p, r, name == u"downdown", QStringLiteral("down"));
    } else if (name == u"kuosan" || name == u"kuosandown") {
      DrawChoice(p, r, name == u"kuosandown", QStringLiteral("spread"));
    } else if (name == u"julong" || name == u"julongdown") {
      DrawChoice(p, r, name == u"julongdown", QStringLiteral("converge"));
    } else if (name == u"user1up" || name == u"user1down") {
      DrawChoice(p, r, name == u"user1down", QStringLiteral("brush"));
    } else if (name == u"user2up" || name == u"user2down") {
      DrawChoice(p, r, name == u"user2down", QStringLiteral("bucket"));
    } else if (name.startsWith(u"hong")) {
      DrawSwatch(p, r, red, name.endsWith(u"ok"));
    } else if (name.startsWith(u"huang")) {
      DrawSwatch(p, r, yellow, name.endsWith(u"ok"));
    } else if (name.startsWith(u"lv")) {
      DrawSwatch(p, r, green, name.endsWith(u"ok"));
    } else if (name.startsWith(u"lan")) {
      DrawSwatch(p, r, blue, name.endsWith(u"ok"));
    } else if (name.startsWith(u"jdt")) {
      // The suffix counts from 1, so the name's number 1 draws frame 0.
      DrawBusy(p, r, name.mid(3).toInt() - 1);
    } else if (number && n >= 0 && n <= 5) {
      // Brightness 0..4; 5 is the full track lit (loaded, never shown).
      DrawTrack(p, r, qMin(n, 4), QColor(0xff, 0xb8, 0x3d), QColor(0xff, 0xe9, 0x8a), n == 5);
    } else if (number && n >= 6 && n <= 25) {
      // Speed: picture 6 + q for slider position q; 11..25 repeat the steps (loaded, never
      // shown).
      DrawTrack(p, r, (n - 6) % 5, theme::kAccent2, theme::kAccent, n > 10);
    } else {
      // An unknown name stops the whole run; bitmaps already saved in earlier rounds stay on disk.
      throw SourceError{QStringLiteral("no drawing for bitmap ") + name};
    }
    p.end();
    const QString path = ctx.skins + u'/' + name + QStringLiteral(".bmp");
    if (!SaveImage(image, path)) throw SourceError{QStringLiteral("cannot write ") + path};
  }
}

}  // namespace tarvik::skingen
