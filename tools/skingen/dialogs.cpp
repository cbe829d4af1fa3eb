// The assignment and profile dialogs: background, picture sets, outline and layout file.
#include <QJsonArray>
#include <QPainter>

#include "skingen.h"

namespace tarvik::skingen {
namespace {

bool IsButton(const QString& style) {
  return style == u"button" || style == u"tab" || style == u"icon" || style == u"badge" ||
         style == u"title";
}

void DrawTitle(QPainter& p, const Window& w, const QRect& r) {
  FitText(p, r, w.title, 16, 700, theme::kText, Qt::AlignLeft | Qt::AlignVCenter);
}

// Frame, areas and title: what every picture of the dialog shows behind its buttons. Look
// pictures are drawn with shift (-1, -1), so that a button, which shows its looks from one
// pixel up and to the left of its place, meets the unshifted background exactly.
QImage Chrome(const Window& w, QPoint shift) {
  QImage image(w.size, QImage::Format_RGB32);
  image.fill(theme::kWindow);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(shift);
  DrawWindowFrame(p, w.size);
  for (const Area& a : w.areas)
    DrawArea(p, a);
  const QJsonArray t = w.json.value(u"title_rect").toArray();
  if (t.size() == 4)
    DrawTitle(p, w, QRect(t.at(0).toInt(), t.at(1).toInt(), t.at(2).toInt(), t.at(3).toInt()));
  return image;
}

void DrawButton(QPainter& p, const Window& w, const Control& c, Look look, const QColor& accent) {
  if (c.style == u"title") {
    DrawTitle(p, w, c.rect);
  } else if (c.style == u"badge") {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::kDisabled ? QColor(0x22, 0x25, 0x2c) : accent);
    p.drawRoundedRect(QRectF(c.rect), 7, 7);
    p.restore();
    DrawIcon(p, c.icon, QRectF(c.rect).adjusted(6, 6, -6, -6), QColor(0x0b, 0x0d, 0x11));
  } else if (c.style == u"icon") {
    DrawIconButton(p, c.rect, c.icon, look == Look::kNormal ? Look::kNormal : look, accent, false);
  } else {
    DrawLabelButton(p, c, look, accent);
  }
}

}  // namespace

void WriteDialog(const Context& ctx, const QString& layout, const QString& ini_name) {
  const Window w = LoadWindow(ctx.source + QStringLiteral("/layout/") + layout);
  const QPoint look_shift(-1, -1);
  const QImage chrome = Chrome(w, look_shift);

  const QJsonObject sets = w.json.value(u"sets").toObject();
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    const QJsonObject set = it.value().toObject();
    const QColor accent(set.value(u"accent").toString());
    const QJsonArray pictures = set.value(u"pictures").toArray();
    const Look looks[] = {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled};
    for (int i = 0; i < pictures.size() && i < 4; ++i) {
      QImage image = chrome;
      QPainter p(&image);
      p.setRenderHint(QPainter::TextAntialiasing);
      p.translate(look_shift);
      for (const Control& c : w.controls) {
        if (IsButton(c.style)) DrawButton(p, w, c, looks[i], accent);
      }
      p.end();
      const QString path = ctx.skins + u'/' + pictures.at(i).toString();
      if (!SaveImage(image, path)) throw SourceError{QStringLiteral("cannot write ") + path};
    }
  }
  // The background: with buttons in their normal looks when every button always shows
  // (buttons_on_background), else the frame alone, so that hidden buttons leave nothing behind.
  if (w.background.isEmpty()) throw SourceError{layout + QStringLiteral(": background missing")};
  QImage background = Chrome(w, QPoint(0, 0));
  if (w.json.value(u"buttons_on_background").toBool()) {
    QPainter p(&background);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor accent(sets.begin().value().toObject().value(u"accent").toString());
    for (const Control& c : w.controls) {
      if (IsButton(c.style)) DrawButton(p, w, c, Look::kNormal, accent);
    }
  }
  if (!SaveImage(background, ctx.skins + u'/' + w.background))
    throw SourceError{QStringLiteral("cannot write ") + w.background};
  if (!SaveImage(OutlineMask(w.size, 12), ctx.skins + u'/' + w.mask))
    throw SourceError{QStringLiteral("cannot write ") + w.mask};

  IniText ini;
  ini.Section(QStringLiteral("SCREEN"));
  ini.Value(QStringLiteral("Main"), w.background);
  ini.Value(QStringLiteral("Mask"), w.mask);
  ini.Section(QStringLiteral("BUTTONINFO"));
  for (const Control& c : w.controls)
    ini.Value(c.key, RectValue(c.rect));
  if (!ini.Save(ctx.skins + u'/' + ini_name))
    throw SourceError{QStringLiteral("cannot write ") + ini_name};
}

}  // namespace tarvik::skingen
