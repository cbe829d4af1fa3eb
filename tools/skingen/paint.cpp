// The look of the default skin: a dark theme with one cyan accent and a violet second accent.
// Every shape is drawn from code, so the skin scales to new layouts without hand-made art.
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "skingen.h"

namespace tarvik::skingen {
namespace {

// Implements the skin's shared drawing: the UI font and fitted text, window frame and areas, the
// keyboard plate, button faces and tabs, icon and label buttons, key caps, LEDs, the brand mark,
// line icons, the outline mask and image saving. Most painters take a Look and choose colours from
// FaceFor or from their own switch, so drawing one rectangle with different Looks gives the state
// pictures. The painters from DrawArea on wrap their work in save() and restore(), leaving the
// caller's pen, brush and transform, including the one-pixel shift, as they were. FitText is the
// one path for text, and it leaves its font and pen set on the painter.
QColor Mix(const QColor& a, const QColor& b, double t) {
  // Each channel moves from a toward b in proportion to t: t = 0 gives a, t = 1 gives b, and
  // Mix(black, white, 0.25) gives a quarter grey. The result is always opaque, since the alpha of
  // a and b is not used.
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor Alpha(QColor c, int alpha) {
  // The colour is taken by value, so only the returned copy gets the new alpha.
  c.setAlpha(alpha);
  return c;
}

// A soft glow inside a shape: rings of falling alpha along its edge.
void InnerGlow(QPainter& p, const QRectF& r, double radius, const QColor& color, int width) {
  p.save();
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < width; ++i) {
    // The ring alpha falls from the edge inward: for width 3, integer arithmetic gives 90, 60 and
    // 30.
    p.setPen(QPen(Alpha(color, 90 * (width - i) / width), 1.0));
    const double d = 0.5 + i;
    // The rings are inset by half a pixel plus i, so each 1-pixel pen lies on whole pixels. The
    // radius shrinks by the same amount, so the rings stay concentric with the shape, and it never
    // drops below zero.
    p.drawRoundedRect(r.adjusted(d, d, -d, -d), qMax(0.0, radius - d), qMax(0.0, radius - d));
  }
  p.restore();
}

struct FaceColours {
  QColor top, bottom, line, text;
};

FaceColours FaceFor(Look look, const QColor& accent, bool primary) {
  if (primary) {
    // Every primary look but disabled is built from this darkened accent: 62% of the way from the
    // accent toward a dark colour.
    const QColor deep = Mix(accent, QColor(0x06, 0x2a, 0x3a), 0.62);
    switch (look) {
      case Look::kHover:
        return {Mix(deep, accent, 0.28), Mix(deep, accent, 0.1), accent, theme::kText};
      case Look::kPressed:
      // Pressed and selected primaries share colours; kOn and kAssigned fall to the default and
      // look like a normal primary.
      case Look::kSelected:
        return {Mix(deep, Qt::black, 0.35), deep, accent, theme::kText};
      case Look::kDisabled:
        return {QColor(0x1c, 0x1f, 0x26), QColor(0x19, 0x1b, 0x21), QColor(0x28, 0x2b, 0x33),
                QColor(0x55, 0x5b, 0x66)};
      default:
        return {Mix(deep, accent, 0.12), deep, Mix(accent, deep, 0.45), theme::kText};
    }
  }
  switch (look) {
    case Look::kHover:
      return {QColor(0x30, 0x36, 0x44), QColor(0x25, 0x2a, 0x35), accent, theme::kText};
    case Look::kPressed:
      // A pressed plain face is darker at the top than at the bottom, and its text turns to the
      // accent colour.
      return {QColor(0x14, 0x17, 0x1d), QColor(0x1b, 0x1f, 0x27), accent, accent};
    case Look::kSelected:
    case Look::kOn:
      return {Mix(QColor(0x12, 0x2a, 0x33), accent, 0.12), QColor(0x10, 0x22, 0x2b), accent,
              accent};
    case Look::kDisabled:
      return {QColor(0x1a, 0x1c, 0x22), QColor(0x18, 0x1a, 0x1f), QColor(0x25, 0x28, 0x2f),
              QColor(0x4e, 0x54, 0x5e)};
    // The default covers kNormal and kAssigned.
    default:
      return {QColor(0x26, 0x2b, 0x35), QColor(0x1e, 0x22, 0x2a), QColor(0x36, 0x3c, 0x49),
              theme::kText};
  }
}

void FillFace(QPainter& p, const QRectF& r, double radius, const FaceColours& c) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, c.top);
  g.setColorAt(1, c.bottom);
  p.setPen(QPen(c.line, 1.0));
  p.setBrush(g);
  // The half-pixel inset puts the 1-pixel outline on whole pixels, inside the rectangle.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

QFont UiFont(int pixel_size, int weight) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixel_size);
  // Callers pass weights on the 100–900 scale, such as 400 and 700, which cast straight to
  // QFont::Weight.
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

void FitText(QPainter& p, const QRectF& box, const QString& text, int pixel_size, int weight,
             const QColor& color, int flags) {
  int size = pixel_size;
  QFont f = UiFont(size, weight);
  // The size drops one pixel at a time until the text fits, with 2 pixels of height slack, or the
  // size reaches 7. At 7 the text is drawn even if it overflows. For example, a 13-pixel label too
  // wide for its box is tried at 12, 11 and so on.
  while (size > 7) {
    const QRectF need = QFontMetricsF(f).boundingRect(box, flags, text);
    if (need.width() <= box.width() && need.height() <= box.height() + 2) break;
    f = UiFont(--size, weight);
  }
  p.setFont(f);
  p.setPen(color);
  // The font and pen stay set on the painter after the call.
  p.drawText(box, flags, text);
}

void DrawWindowFrame(QPainter& p, QSize size) {
  p.fillRect(QRect(QPoint(0, 0), size), theme::kWindow);
  // A faint diagonal sheen keeps the large dark areas from looking flat.
  QLinearGradient sheen(0, 0, size.width(), size.height());
  sheen.setColorAt(0, QColor(0x1a, 0x20, 0x2b));
  sheen.setColorAt(0.55, theme::kWindow);
  sheen.setColorAt(1, QColor(0x12, 0x10, 0x1a));
  p.fillRect(QRect(QPoint(0, 0), size), sheen);
}

void DrawArea(QPainter& p, const Area& area) {
  const QRectF r = area.rect;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (area.kind == u"header" || area.kind == u"footer") {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x0d, 0x0f, 0x14));
    g.setColorAt(1, QColor(0x0a, 0x0b, 0x0f));
    p.fillRect(r, g);
    // The accent line that separates it from the body.
    QLinearGradient line(r.topLeft(), r.topRight());
    // The line fades to transparent at both ends and moves from the first accent to the second
    // across the middle.
    line.setColorAt(0, Alpha(theme::kAccent, 0));
    line.setColorAt(0.3, Alpha(theme::kAccent, 150));
    line.setColorAt(0.7, Alpha(theme::kAccent2, 150));
    line.setColorAt(1, Alpha(theme::kAccent2, 0));
    // The line lies on the edge facing the body: the bottom of a header, the top of a footer.
    const double y = area.kind == u"header" ? r.bottom() : r.top();
    p.fillRect(QRectF(r.left(), y, r.width(), 1), line);
  } else if (area.kind == u"card") {
    p.setPen(QPen(theme::kCardLine, 1));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x19, 0x1c, 0x24));
    g.setColorAt(1, QColor(0x15, 0x17, 0x1d));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  } else if (area.kind == u"plate") {
    DrawPlate(p, area.rect);
  }
  p.restore();
}

void DrawPlate(QPainter& p, const QRect& rect) {
  const QRectF r = rect;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Under-glow: the RGB strip around the case, blurred by stacked translucent outlines.
  QLinearGradient rgb(r.topLeft(), r.topRight());
  const QColor stops[] = {QColor(0xff, 0x3d, 0x7f), QColor(0xa3, 0x5c, 0xff),
                          QColor(0x2e, 0x8b, 0xff), QColor(0x2e, 0xe6, 0xff),
                          QColor(0x5c, 0xff, 0x9d)};
  for (int i = 0; i < 5; ++i)
    rgb.setColorAt(i / 4.0, stops[i]);
  // Six outlines are drawn, from i = 6 (4 pixels outside the rectangle, opacity 0.05) to i = 1 (1
  // pixel inside, opacity 0.3). Their overlap makes a glow that grows denser toward the case and
  // reaches 4 pixels past the plate's rectangle.
  for (int i = 6; i >= 1; --i) {
    p.setPen(Qt::NoPen);
    QBrush b(rgb);
    p.setOpacity(0.05 * (7 - i));
    p.setBrush(b);
    p.drawRoundedRect(r.adjusted(-i + 2, -i + 2, i - 2, i - 2), 16 + i, 16 + i);
  }
  // The opacity has to go back to 1 before the case is drawn, or the body would be translucent;
  // restore() comes only at the end.
  p.setOpacity(1);
  // The case: brushed dark aluminium.
  QLinearGradient body(r.topLeft(), r.bottomLeft());
  body.setColorAt(0, QColor(0x1f, 0x23, 0x2c));
  body.setColorAt(0.5, QColor(0x17, 0x1a, 0x21));
  body.setColorAt(1, QColor(0x12, 0x14, 0x19));
  p.setPen(QPen(QColor(0x30, 0x35, 0x41), 1));
  p.setBrush(body);
  p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 14, 14);
  // The recessed well the caps sit in.
  const QRectF well = r.adjusted(12, 12, -12, -12);
  p.setPen(QPen(QColor(0x0a, 0x0b, 0x0e), 1));
  p.setBrush(QColor(0x0e, 0x10, 0x14));
  p.drawRoundedRect(well, 8, 8);
  // Light from the switches, leaking between the caps.
  QLinearGradient leak(well.topLeft(), well.topRight());
  for (int i = 0; i < 5; ++i)
    leak.setColorAt(i / 4.0, Alpha(stops[i], 26));
  p.setPen(Qt::NoPen);
  p.setBrush(leak);
  p.drawRoundedRect(well.adjusted(1, 1, -1, -1), 7, 7);
  p.restore();
}

void DrawFace(QPainter& p, const QRect& rect, Look look, const QColor& accent, bool primary) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect;
  const FaceColours c = FaceFor(look, accent, primary);
  FillFace(p, r, 7, c);
  if (look == Look::kHover) InnerGlow(p, r, 7, accent, 3);
  // Selected and on faces get a 2.5-pixel accent bar 10 pixels in from each side and 3 pixels
  // above the bottom edge.
  if (look == Look::kSelected || look == Look::kOn) {
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(r.left() + 10, r.bottom() - 3, r.width() - 20, 2.5), 1.2, 1.2);
  }
  // Only a resting plain face gets the top highlight; primary faces and every other look go
  // without it.
  if (look == Look::kNormal && !primary) {
    // A hairline highlight on the top edge, as on a machined button.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    p.drawLine(QPointF(r.left() + 6, r.top() + 1.5), QPointF(r.right() - 6, r.top() + 1.5));
  }
  p.restore();
}

void DrawTab(QPainter& p, const QRect& rect, Look look, const QColor& accent) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect;
  FaceColours c = FaceFor(look, accent, false);
  // A pressed tab takes the selected tab's colours, so pressing a tab already shows it as chosen.
  if (look == Look::kPressed) c = FaceFor(Look::kSelected, accent, false);
  FillFace(p, r, 8, c);
  if (look == Look::kHover) InnerGlow(p, r, 8, accent, 3);
  if (look == Look::kSelected || look == Look::kPressed) {
    QLinearGradient under(r.topLeft(), r.topRight());
    under.setColorAt(0, theme::kAccent);
    under.setColorAt(1, theme::kAccent2);
    p.setPen(Qt::NoPen);
    p.setBrush(under);
    p.drawRoundedRect(QRectF(r.left() + 8, r.bottom() - 4, r.width() - 16, 3), 1.5, 1.5);
    // On top of the underline, a 4-ring glow marks the chosen tab.
    InnerGlow(p, r, 8, accent, 4);
  }
  p.restore();
}

void DrawIconButton(QPainter& p, const QRect& rect, const QString& icon, Look look,
                    const QColor& accent, bool danger) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect;
  QColor ink = theme::kMuted;
  // Only hover, pressed and selected fill a face; kNormal, kOn and kAssigned all take the resting
  // branch below.
  if (look == Look::kHover || look == Look::kPressed || look == Look::kSelected) {
    const QColor tone = danger ? theme::kDanger : accent;
    FaceColours c = FaceFor(look, tone, false);
    // A danger button on hover gets a red face derived from the danger colour instead of FaceFor's
    // colours, and no inner glow.
    if (danger && look == Look::kHover)
      c = {Mix(theme::kDanger, Qt::black, 0.35), Mix(theme::kDanger, Qt::black, 0.5),
           theme::kDanger, theme::kText};
    FillFace(p, r, 7, c);
    ink = danger ? theme::kText : tone;
    if (look == Look::kHover && !danger) InnerGlow(p, r, 7, tone, 3);
  } else if (look == Look::kDisabled) {
    ink = QColor(0x40, 0x45, 0x4f);
  } else {
    // Resting: a quiet outline so the button still reads as one.
    p.setPen(QPen(QColor(0x2a, 0x2f, 0x3a), 1));
    p.setBrush(QColor(0x16, 0x19, 0x20));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    ink = QColor(0xb8, 0xc0, 0xcc);
  }
  // The icon takes 56% of the shorter side, centred, and moves down 1 pixel when pressed: a 32 ×
  // 28 button gets a 15.68-pixel icon.
  const double s = qMin(r.width(), r.height()) * 0.56;
  QRectF box(0, 0, s, s);
  box.moveCenter(r.center() + (look == Look::kPressed ? QPointF(0, 1) : QPointF()));
  DrawIcon(p, icon, box, ink);
  p.restore();
}

void DrawLabelButton(QPainter& p, const Control& c, Look look, const QColor& accent) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (c.style == u"tab") {
    DrawTab(p, c.rect, look, accent);
  } else {
    DrawFace(p, c.rect, look, accent, c.accent);
  }
  const FaceColours colours = FaceFor(
      look == Look::kPressed && c.style == u"tab" ? Look::kSelected : look, accent, c.accent);
  QColor ink = colours.text;
  const QRectF r = QRectF(c.rect).translated(0, look == Look::kPressed ? 1 : 0);
  const QString main = c.label.section(u'|', 0, 0);
  // The label is split at the first "|": "1000|Hz" gives main "1000" and small "Hz", and "a|b|c"
  // gives small "b|c".
  const QString small = c.label.section(u'|', 1);
  if (!small.isEmpty()) {
    // Value over unit, as on the report-rate buttons.
    FitText(p, QRectF(r.left() + 2, r.top() + 4, r.width() - 4, r.height() * 0.55), main, 15, 700,
            ink, Qt::AlignHCenter | Qt::AlignBottom);
    // The unit uses muted text unless the button is disabled, where it shares the main text's ink.
    FitText(p, QRectF(r.left() + 2, r.top() + r.height() * 0.58, r.width() - 4, r.height() * 0.34),
            small, 10, 400, look == Look::kDisabled ? ink : theme::kMuted,
            Qt::AlignHCenter | Qt::AlignTop);
  } else if (!c.icon.isEmpty() && !main.isEmpty()) {
    QFont f = UiFont(13, 600);
    const double text_w = QFontMetricsF(f).horizontalAdvance(main);
    // Icon and text are centred as one group, with 7 pixels between them. The icon is at most 16
    // pixels and 12 less than the height: a 30-pixel button gets 16, a 24-pixel one gets 12.
    const double icon_s = qMin(16.0, r.height() - 12);
    const double total = icon_s + 7 + text_w;
    const double left = r.center().x() - total / 2;
    QColor icon_ink = ink;
    // A record icon is drawn in the danger colour in every look except disabled.
    if (c.icon == u"record" && look != Look::kDisabled) icon_ink = theme::kDanger;
    DrawIcon(p, c.icon, QRectF(left, r.center().y() - icon_s / 2, icon_s, icon_s), icon_ink);
    FitText(p, QRectF(left + icon_s + 7, r.top(), r.right() - left - icon_s - 7, r.height()), main,
            13, 600, ink, Qt::AlignLeft | Qt::AlignVCenter);
  } else if (!main.isEmpty()) {
    FitText(p, r.adjusted(4, 0, -4, 0), main, 13, 600, ink, Qt::AlignCenter);
  } else if (!c.icon.isEmpty()) {
    // The program writes the caption in the middle; the icon keeps to the left.
    const double s = qMin(18.0, r.height() - 14);
    // The icon is half-way between the ink and the accent colour, except when disabled. It is at
    // most 18 pixels and 14 less than the height.
    DrawIcon(p, c.icon, QRectF(r.left() + 12, r.center().y() - s / 2, s, s),
             look == Look::kDisabled ? ink : Mix(ink, accent, 0.5));
  }
  p.restore();
}

void DrawKeyCap(QPainter& p, const Cap& cap, Look look, bool macro_key) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = cap.rect;
  const double radius = 6;
  // Skirt (the cap's sides) and top face, which sits higher up on the skirt.
  QColor skirt_top(0x2c, 0x31, 0x3c), skirt_bottom(0x1a, 0x1d, 0x24);
  QColor face_top(0x33, 0x39, 0x46), face_bottom(0x28, 0x2d, 0x37);
  QColor line(0x3b, 0x42, 0x50);
  QColor ink(0xe3, 0xe8, 0xf0);
  QColor small_ink = theme::kMuted;
  double lift = 0;
  switch (look) {
    case Look::kHover:
      skirt_top = QColor(0x1f, 0x4a, 0x58);
      skirt_bottom = QColor(0x16, 0x2a, 0x33);
      face_top = QColor(0x46, 0x52, 0x68);
      face_bottom = QColor(0x34, 0x3d, 0x4f);
      line = theme::kAccent;
      ink = QColor(0xe8, 0xfd, 0xff);
      small_ink = Mix(theme::kAccent, theme::kMuted, 0.4);
      break;
    case Look::kPressed:
      skirt_top = QColor(0x15, 0x17, 0x1c);
      skirt_bottom = QColor(0x12, 0x14, 0x18);
      face_top = QColor(0x1b, 0x1f, 0x27);
      face_bottom = QColor(0x20, 0x25, 0x2e);
      line = theme::kAccent;
      ink = theme::kAccent;
      small_ink = Mix(theme::kAccent, theme::kMuted, 0.5);
      // A pressed cap's top face moves down by 2 pixels at the top and 1 at the bottom, as if
      // pushed into the skirt.
      lift = 2;
      break;
    case Look::kDisabled:
      skirt_top = QColor(0x1a, 0x1c, 0x21);
      skirt_bottom = QColor(0x16, 0x17, 0x1b);
      face_top = QColor(0x1e, 0x21, 0x27);
      face_bottom = QColor(0x1b, 0x1d, 0x23);
      line = QColor(0x25, 0x28, 0x2f);
      ink = QColor(0x4b, 0x50, 0x5a);
      small_ink = QColor(0x3c, 0x40, 0x48);
      break;
    case Look::kSelected:
    case Look::kOn:
      face_top = Mix(theme::kAccent, Qt::white, 0.1);
      face_bottom = Mix(theme::kAccent, theme::kAccent2, 0.55);
      skirt_top = Mix(theme::kAccent, Qt::black, 0.45);
      skirt_bottom = Mix(theme::kAccent2, Qt::black, 0.6);
      line = Mix(theme::kAccent, Qt::white, 0.3);
      ink = QColor(0x08, 0x0c, 0x14);
      small_ink = QColor(0x10, 0x24, 0x30);
      break;
    case Look::kAssigned:
      skirt_top = QColor(0x2c, 0x1f, 0x4a);
      skirt_bottom = QColor(0x1c, 0x15, 0x30);
      face_top = QColor(0x3b, 0x2d, 0x66);
      face_bottom = QColor(0x2b, 0x21, 0x4c);
      line = Mix(theme::kAccent2, Qt::white, 0.15);
      ink = Mix(theme::kAccent2, Qt::white, 0.7);
      small_ink = Mix(theme::kAccent2, theme::kMuted, 0.4);
      break;
    default:
      break;
  }
  QLinearGradient skirt(r.topLeft(), r.bottomLeft());
  skirt.setColorAt(0, skirt_top);
  skirt.setColorAt(1, skirt_bottom);
  // Only a normal cap's outline is darkened, by 25% toward black; other looks use their line
  // colour unchanged.
  p.setPen(QPen(Mix(line, Qt::black, look == Look::kNormal ? 0.25 : 0.0), 1));
  p.setBrush(skirt);
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

  // The face leaves 3.5 pixels of skirt at the sides, 2.5 at the top and 5.5 at the front.
  // Pressed, with lift 2, that becomes 4.5 at the top and 4.5 at the front.
  const QRectF face = r.adjusted(3.5, 2.5 + lift, -3.5, -5.5 + lift * 0.5);
  QLinearGradient top(face.topLeft(), face.bottomLeft());
  top.setColorAt(0, face_top);
  top.setColorAt(1, face_bottom);
  p.setPen(QPen(look == Look::kNormal ? QColor(0x44, 0x4b, 0x5a) : Alpha(line, 150), 1));
  p.setBrush(top);
  p.drawRoundedRect(face, radius - 2, radius - 2);
  if (look == Look::kHover) {
    // Two glows are stacked: the 4-ring one gives 90, 67, 45 and 22, and the 2-ring one adds 90
    // and 45 on the outer rings, so the light is strongest at the edge.
    InnerGlow(p, r, radius, theme::kAccent, 4);
    InnerGlow(p, r, radius, theme::kAccent, 2);
  }
  if (look == Look::kAssigned) {
    // The mark of a reassigned key: a glowing bar along the front edge and a corner dot.
    QLinearGradient bar(face.bottomLeft(), face.bottomRight());
    bar.setColorAt(0, theme::kAccent2);
    bar.setColorAt(1, theme::kAccent);
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRoundedRect(QRectF(face.left() + 3, face.bottom() - 3.5, face.width() - 6, 2.5), 1.2,
                      1.2);
    p.setBrush(theme::kAccent);
    p.drawEllipse(QPointF(face.right() - 4.5, face.top() + 4.5), 2.2, 2.2);
  }
  // FUNC_G caps get a thin violet bar along the front in every look but selected, fainter when
  // disabled.
  if (macro_key && look != Look::kSelected) {
    p.setPen(Qt::NoPen);
    p.setBrush(Alpha(theme::kAccent2, look == Look::kDisabled ? 60 : 200));
    p.drawRoundedRect(QRectF(face.left() + 4, face.bottom() - 3, face.width() - 8, 2), 1, 1);
  }

  const QRectF text_box = face.adjusted(2, 1, -2, -1);
  const QString legend = cap.legend;
  // The macro name sits top-left at 9 pixels, in a pale violet on a normal cap and in small_ink in
  // other looks.
  if (macro_key) {
    // The program writes the bank caption (A1, B1, ...) in the middle; the name keeps to a
    // corner.
    FitText(p, text_box.adjusted(2, 0, 0, 0), legend, 9, 600,
            look == Look::kNormal ? Mix(theme::kAccent2, Qt::white, 0.35) : small_ink,
            Qt::AlignLeft | Qt::AlignTop);
  } else if (legend.contains(u'|')) {
    // A two-part legend such as "1|!" gives a large upper-part text in the top 60% and a small
    // lower-part text in the bottom 40%.
    const QString main = legend.section(u'|', 0, 0);
    const QString small = legend.section(u'|', 1);
    FitText(p, QRectF(text_box.left(), text_box.top(), text_box.width(), text_box.height() * 0.6),
            main, 14, 600, ink, Qt::AlignHCenter | Qt::AlignBottom);
    FitText(p,
            QRectF(text_box.left(), text_box.top() + text_box.height() * 0.6, text_box.width(),
                   text_box.height() * 0.4),
            small, 8, 400, small_ink, Qt::AlignHCenter | Qt::AlignTop);
  } else if (!legend.isEmpty()) {
    // Single characters read large; words (modifiers, F keys) smaller.
    const bool glyph = legend.size() == 1;
    // Font size by length: one character gets 15, two or three get 12 (such as "Esc"), longer ones
    // get 11 (such as "Shift"). An empty legend draws no text.
    const int size = glyph ? 15 : (legend.size() <= 3 ? 12 : 11);
    const int weight = glyph ? 600 : 500;
    FitText(p, text_box, legend, size, weight, ink, Qt::AlignCenter | Qt::TextWordWrap);
  }
  p.restore();
}

void DrawLed(QPainter& p, const QRect& rect, const QString& legend, Look look) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect;
  // Only kOn and kSelected light the LED; every other look draws it dark.
  const bool on = look == Look::kOn || look == Look::kSelected;
  p.setPen(QPen(QColor(0x2a, 0x2e, 0x38), 1));
  p.setBrush(QColor(0x12, 0x14, 0x19));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
  // The dot sits in the left round end, 3 pixels further in, with a radius of 20% of the height:
  // at height 20 it is 13 pixels from the left, radius 4, and its glow reaches 12.8.
  const QPointF dot(r.left() + r.height() / 2 + 3, r.center().y());
  const double rad = r.height() * 0.2;
  if (on) {
    QRadialGradient glow(dot, rad * 3.2);
    glow.setColorAt(0, Alpha(theme::kAccent, 200));
    glow.setColorAt(1, Alpha(theme::kAccent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(dot, rad * 3.2, rad * 3.2);
    p.setBrush(Mix(theme::kAccent, Qt::white, 0.45));
  } else {
    p.setPen(QPen(QColor(0x33, 0x38, 0x44), 1));
    p.setBrush(QColor(0x1f, 0x23, 0x2b));
  }
  p.drawEllipse(dot, rad, rad);
  // The label fills the room from 3 pixels right of the dot to 3 pixels inside the right edge.
  FitText(p, QRectF(dot.x() + rad + 3, r.top(), r.right() - dot.x() - rad - 6, r.height()), legend,
          11, 700, on ? theme::kAccent : theme::kMuted, Qt::AlignCenter);
  p.restore();
}

void DrawBrand(QPainter& p, const QRect& rect, Look look) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect;
  // Only hover and pressed get the background tint, with alpha 22 and 12.
  if (look == Look::kHover || look == Look::kPressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(Alpha(theme::kAccent, look == Look::kHover ? 22 : 12));
    p.drawRoundedRect(r, 8, 8);
  }
  // The mark: a slanted key cap with the accent gradient.
  const double s = r.height() - 8;
  // The mark is a square of side height − 8, inset 4 pixels from the top-left corner.
  const QRectF mark(r.left() + 4, r.top() + 4, s, s);
  QLinearGradient g(mark.topLeft(), mark.bottomRight());
  const double dim = look == Look::kPressed ? 0.35 : 0.0;
  g.setColorAt(0, Mix(theme::kAccent, Qt::black, dim));
  g.setColorAt(1, Mix(theme::kAccent2, Qt::black, dim));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  QPainterPath hex;
  const QPointF c = mark.center();
  for (int i = 0; i < 6; ++i) {
    // The angles run -30, 30, …, 270 degrees. With y growing downward, 270 degrees puts one corner
    // straight above the centre, so the hexagon stands on a point, with circumradius s / 2.
    const double a = qDegreesToRadians(60.0 * i - 30);
    const QPointF pt(c.x() + s / 2 * std::cos(a), c.y() + s / 2 * std::sin(a));
    i == 0 ? hex.moveTo(pt) : hex.lineTo(pt);
  }
  hex.closeSubpath();
  p.drawPath(hex);
  p.setBrush(QColor(0x0b, 0x0d, 0x11));
  // A dark square of 40% of s, centred, cut into the hexagon.
  p.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.2, s * 0.4, s * 0.4), 2, 2);
  QFont f = UiFont(19, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
  p.setFont(f);
  p.setPen(look == Look::kHover ? Qt::white : theme::kText);
  p.drawText(QRectF(mark.right() + 10, r.top(), r.right() - mark.right() - 10, r.height()),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TARVIK"));
  p.restore();
}

void DrawIcon(QPainter& p, const QString& name, const QRectF& b, const QColor& color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const double w = b.width(), h = b.height();
  // The stroke scales with the box but is at least 1.6: a box 18 wide gets 2.0.
  const double stroke = qMax(1.6, w / 9);
  QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Every icon is described in fractions of its box, 0 to 1 on each axis, so one drawing serves
  // every size.
  auto at = [&](double x, double y) { return QPointF(b.left() + x * w, b.top() + y * h); };
  auto line = [&](double x1, double y1, double x2, double y2) {
    p.drawLine(at(x1, y1), at(x2, y2));
  };
  auto chevron = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    QPainterPath path(at(x1, y1));
    path.lineTo(at(x2, y2));
    path.lineTo(at(x3, y3));
    p.drawPath(path);
  };
  // A name that matches none of the branches draws nothing.
  if (name == u"menu") {
    line(0.1, 0.22, 0.9, 0.22);
    line(0.1, 0.5, 0.9, 0.5);
    line(0.1, 0.78, 0.9, 0.78);
  } else if (name == u"help") {
    p.drawEllipse(b.adjusted(w * 0.04, h * 0.04, -w * 0.04, -h * 0.04));
    QPainterPath q(at(0.36, 0.38));
    q.cubicTo(at(0.36, 0.16), at(0.66, 0.16), at(0.64, 0.38));
    q.cubicTo(at(0.63, 0.5), at(0.5, 0.5), at(0.5, 0.62));
    p.drawPath(q);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(at(0.5, 0.78), stroke * 0.7, stroke * 0.7);
  } else if (name == u"minimize") {
    line(0.15, 0.62, 0.85, 0.62);
  } else if (name == u"close" || name == u"clear") {
    line(0.2, 0.2, 0.8, 0.8);
    line(0.8, 0.2, 0.2, 0.8);
  } else if (name == u"left") {
    chevron(0.62, 0.15, 0.3, 0.5, 0.62, 0.85);
  } else if (name == u"right") {
    chevron(0.38, 0.15, 0.7, 0.5, 0.38, 0.85);
  } else if (name == u"up") {
    chevron(0.15, 0.66, 0.5, 0.3, 0.85, 0.66);
  } else if (name == u"down") {
    chevron(0.15, 0.34, 0.5, 0.7, 0.85, 0.34);
  } else if (name == u"top") {
    line(0.15, 0.15, 0.85, 0.15);
    chevron(0.2, 0.75, 0.5, 0.42, 0.8, 0.75);
  } else if (name == u"bottom") {
    line(0.15, 0.85, 0.85, 0.85);
    chevron(0.2, 0.25, 0.5, 0.58, 0.8, 0.25);
  } else if (name == u"plus") {
    line(0.5, 0.12, 0.5, 0.88);
    line(0.12, 0.5, 0.88, 0.5);
  } else if (name == u"folder") {
    QPainterPath f(at(0.08, 0.25));
    f.lineTo(at(0.38, 0.25));
    f.lineTo(at(0.48, 0.36));
    f.lineTo(at(0.92, 0.36));
    f.lineTo(at(0.92, 0.82));
    f.lineTo(at(0.08, 0.82));
    f.closeSubpath();
    p.drawPath(f);
  } else if (name == u"trash") {
    line(0.12, 0.22, 0.88, 0.22);
    line(0.38, 0.22, 0.4, 0.1);
    line(0.4, 0.1, 0.6, 0.1);
    line(0.6, 0.1, 0.62, 0.22);
    QPainterPath can(at(0.22, 0.22));
    can.lineTo(at(0.28, 0.9));
    can.lineTo(at(0.72, 0.9));
    can.lineTo(at(0.78, 0.22));
    p.drawPath(can);
  } else if (name == u"record") {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(b.adjusted(w * 0.12, h * 0.12, -w * 0.12, -h * 0.12));
  } else if (name == u"reset") {
    // The arc angles are in sixteenths of a degree: it starts at 100 degrees and sweeps 290,
    // leaving a 70-degree gap where the arrow head sits.
    p.drawArc(b.adjusted(w * 0.12, h * 0.12, -w * 0.12, -h * 0.12), 100 * 16, 290 * 16);
    chevron(0.2, 0.08, 0.4, 0.2, 0.24, 0.38);
  } else if (name == u"macro") {
    // Stacked steps: a macro is a list of keys.
    p.drawRoundedRect(QRectF(at(0.08, 0.14), at(0.42, 0.44)), 2, 2);
    p.drawRoundedRect(QRectF(at(0.58, 0.56), at(0.92, 0.86)), 2, 2);
    QPainterPath link(at(0.42, 0.29));
    link.lineTo(at(0.75, 0.29));
    link.lineTo(at(0.75, 0.56));
    p.drawPath(link);
  } else if (name == u"keycap") {
    p.drawRoundedRect(b.adjusted(w * 0.08, h * 0.08, -w * 0.08, -h * 0.08), w * 0.16, w * 0.16);
    p.drawRoundedRect(b.adjusted(w * 0.26, h * 0.22, -w * 0.26, -h * 0.34), w * 0.08, w * 0.08);
  } else if (name == u"keyboard") {
    p.drawRoundedRect(QRectF(at(0.04, 0.22), at(0.96, 0.8)), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const double d = w * 0.085;
    // Two rows of five square keys, then one wide bar for the space bar.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 5; ++col)
        p.drawRect(QRectF(at(0.16 + col * 0.16, 0.33 + row * 0.16), QSizeF(d, d)));
    p.drawRect(QRectF(at(0.3, 0.64), QSizeF(w * 0.4, d)));
  } else if (name == u"note") {
    line(0.4, 0.72, 0.4, 0.14);
    line(0.4, 0.14, 0.82, 0.06);
    line(0.82, 0.06, 0.82, 0.62);
    p.setBrush(color);
    p.drawEllipse(at(0.3, 0.74), w * 0.12, h * 0.1);
    p.drawEllipse(at(0.72, 0.64), w * 0.12, h * 0.1);
  } else if (name == u"gear") {
    const QPointF c = b.center();
    // Eight teeth are drawn as radial lines from 30% to 45% of the box, one every 45 degrees.
    for (int i = 0; i < 8; ++i) {
      const double a = qDegreesToRadians(45.0 * i);
      p.drawLine(QPointF(c.x() + w * 0.3 * std::cos(a), c.y() + h * 0.3 * std::sin(a)),
                 QPointF(c.x() + w * 0.45 * std::cos(a), c.y() + h * 0.45 * std::sin(a)));
    }
    p.drawEllipse(c, w * 0.28, h * 0.28);
    p.drawEllipse(c, w * 0.1, h * 0.1);
  } else if (name == u"swap") {
    line(0.15, 0.35, 0.85, 0.35);
    chevron(0.68, 0.18, 0.85, 0.35, 0.68, 0.52);
    line(0.85, 0.65, 0.15, 0.65);
    chevron(0.32, 0.48, 0.15, 0.65, 0.32, 0.82);
  } else if (name == u"brush") {
    line(0.86, 0.14, 0.45, 0.55);
    p.setBrush(color);
    QPainterPath tip(at(0.45, 0.5));
    tip.cubicTo(at(0.2, 0.5), at(0.28, 0.8), at(0.1, 0.9));
    tip.cubicTo(at(0.4, 0.92), at(0.52, 0.78), at(0.5, 0.56));
    p.drawPath(tip);
  } else if (name == u"bucket") {
    QPainterPath pail(at(0.18, 0.4));
    pail.lineTo(at(0.5, 0.12));
    pail.lineTo(at(0.82, 0.44));
    pail.lineTo(at(0.5, 0.76));
    pail.closeSubpath();
    p.drawPath(pail);
    p.setBrush(color);
    p.drawEllipse(at(0.86, 0.74), w * 0.07, h * 0.1);
  } else if (name == u"bulb") {
    QPainterPath bulb(at(0.36, 0.7));
    bulb.cubicTo(at(0.36, 0.56), at(0.16, 0.5), at(0.18, 0.32));
    bulb.cubicTo(at(0.2, 0.02), at(0.8, 0.02), at(0.82, 0.32));
    bulb.cubicTo(at(0.84, 0.5), at(0.64, 0.56), at(0.64, 0.7));
    bulb.closeSubpath();
    p.drawPath(bulb);
    line(0.38, 0.84, 0.62, 0.84);
  } else if (name == u"spread" || name == u"converge") {
    // A centre dot with arrows leaving it (spread) or coming to it (converge).
    const bool out = name == u"spread";
    p.setBrush(color);
    p.drawEllipse(b.center(), w * 0.09, h * 0.09);
    p.setBrush(Qt::NoBrush);
    line(0.04, 0.5, 0.32, 0.5);
    line(0.68, 0.5, 0.96, 0.5);
    // Spread puts the arrow tips at the outer ends; converge puts them at the inner ends next to
    // the dot.
    if (out) {
      chevron(0.18, 0.34, 0.04, 0.5, 0.18, 0.66);
      chevron(0.82, 0.34, 0.96, 0.5, 0.82, 0.66);
    } else {
      chevron(0.18, 0.34, 0.32, 0.5, 0.18, 0.66);
      chevron(0.82, 0.34, 0.68, 0.5, 0.82, 0.66);
    }
  }
  p.restore();
}

QImage OutlineMask(QSize size, int radius) {
  QImage mask(size, QImage::Format_RGB32);
  mask.fill(Qt::white);
  QPainter p(&mask);
  // Not antialiased: the outline is every pixel that is not pure white, so soft edges would
  // only add a grey fringe to the window.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // Outside the rounded corners the mask stays white, and that white marks the pixels that are not
  // part of the window.
  p.drawRoundedRect(QRect(QPoint(0, 0), size), radius, radius);
  return mask;
}

bool SaveImage(const QImage& image, const QString& path) {
  QImageWriter writer(path);
  // Only a lower-case ".jpg" suffix gets quality 92 and optimized writing; QImageWriter picks the
  // format from the suffix.
  if (path.endsWith(u".jpg")) {
    writer.setQuality(92);
    writer.setOptimizedWrite(true);
  }
  return writer.write(image);
}

}  // namespace tarvik::skingen
