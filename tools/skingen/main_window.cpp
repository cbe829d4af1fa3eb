// The main window: its six full-window pictures, Arrow.jpg, the outline and Main.ini.
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QSet>

#include "skingen.h"

namespace tarvik::skingen {
namespace {

// Renders the main window's six state pictures, the unshifted background, the panel bitmaps, the
// arrow sheet and the outline mask, then writes Main.ini. WriteMainWindow loads main.json and
// keyboard.json into a Scene and gives controls without a rectangle the rectangle of the keyboard
// cap with the same key. It then calls Render once per Picture with shift (-1, -1) and once
// unshifted for the background. Render paints the frame and areas, a brand line, every cap (as an
// LED or a key cap) and every control in the look LookFor picks. Main.ini lists caps, then the
// remaining controls, then the arrow records, then main_texts.ini as it is.
struct Scene {
  Window window;
  Keyboard keyboard;
  QString version;
};

// Styles of controls that draw themselves; the pictures leave their place plain.
bool DrawsItself(const QString& style) {
  // For these styles DrawControl draws nothing, so the pictures leave their rectangles plain for
  // the program to paint into.
  static const QSet<QString> kSelf = {QStringLiteral("text"),   QStringLiteral("picture"),
                                      QStringLiteral("combo"),  QStringLiteral("slider"),
                                      QStringLiteral("colour"), QStringLiteral("busy")};
  return kSelf.contains(style);
}

Look CapLook(const Cap& cap, Picture picture) {
  switch (picture) {
    case Picture::kOver:
      return Look::kHover;
    case Picture::kDown:
      return Look::kPressed;
    case Picture::kDisable:
      // KEY_FN shows its checked look (lighting mode's painted state) from this picture.
      return cap.key == u"KEY_FN" ? Look::kSelected : Look::kDisabled;
    // The color1 picture shows every cap as assigned; color0 falls to the default and shows the
    // normal look.
    case Picture::kColor1:
      return Look::kAssigned;
    default:
      return Look::kNormal;
  }
}

void DrawControl(QPainter& p, const Control& c, Look look, const QString& version) {
  const QColor accent = theme::kAccent;
  // "face" and "pill" both go through DrawLabelButton's DrawFace branch; only "tab" is treated
  // apart there.
  if (c.style == u"face" || c.style == u"tab" || c.style == u"pill") {
    DrawLabelButton(p, c, look, accent);
  } else if (c.style == u"icon") {
    DrawIconButton(p, c.rect, c.icon, look, accent, c.danger);
  } else if (c.style == u"brand") {
    DrawBrand(p, c.rect, look);
  } else if (c.style == u"version") {
    FitText(p, c.rect, QStringLiteral("v") + version, 11, 400, theme::kMuted,
            Qt::AlignLeft | Qt::AlignVCenter);
  } else if (c.style == u"flip") {
    // A flip control has two states: kOn shows a selected face with accent text, any other look
    // shows a normal face with muted text.
    DrawFace(p, c.rect, look == Look::kOn ? Look::kSelected : Look::kNormal, accent, false);
    FitText(p, c.rect, c.label, 11, 700, look == Look::kOn ? accent : theme::kMuted,
            Qt::AlignCenter);
  } else if (c.style == u"hidden") {
    // In the normal picture a hidden control draws nothing, so it leaves no trace on the
    // background; the other pictures show a swap icon button.
    if (look != Look::kNormal)
      DrawIconButton(p, c.rect, QStringLiteral("swap"), look, accent, false);
  } else if (!DrawsItself(c.style) && c.style != u"led") {
    // "led" controls are drawn with the caps, and self-drawing styles are left plain; any other
    // style stops the run, so a misspelt style cannot pass unnoticed.
    throw SourceError{c.key + QStringLiteral(": unknown style ") + c.style};
  }
}

// The window in one picture state. Look pictures are drawn one pixel up and to the left
// (shift -1, -1): a button at record (x, y) shows its looks from (x - 1, y - 1), and so meets
// the background, which is drawn unshifted, pixel for pixel.
QImage Render(const Scene& s, Picture picture, QPoint shift) {
  QImage image(s.window.size, QImage::Format_RGB32);
  image.fill(theme::kWindow);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.translate(shift);
  DrawWindowFrame(p, s.window.size);
  for (const Area& a : s.window.areas)
    DrawArea(p, a);
  // A quiet brand line on the plate, in the room between the G keys and the lock lights.
  {
    // Without a FUNC_G9 or LOCK_NUM cap, the line falls back to the keyboard's outer edges and a
    // height of 26 pixels.
    int left = s.keyboard.bounds.left(), right = s.keyboard.bounds.right();
    int top = s.keyboard.bounds.top(), height = 26;
    for (const Cap& cap : s.keyboard.caps) {
      if (cap.key == u"FUNC_G9") {
        // The text box starts at the G9 cap's right edge and takes that cap's top and height. If
        // several caps share the key, the last one wins.
        left = cap.rect.right();
        top = cap.rect.top();
        height = cap.rect.height();
      }
      if (cap.key == u"LOCK_NUM") right = cap.rect.left();
    }
    QFont f = UiFont(10, 700);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    p.setFont(f);
    p.setPen(QColor(0x4a, 0x51, 0x5f));
    p.drawText(QRect(left, top, right - left, height), Qt::AlignCenter,
               QStringLiteral("TARVIK  ·  MECHANICAL RGB"));
  }
  QMap<QString, const Control*> by_key;
  for (const Control& c : s.window.controls)
    by_key.insert(c.key, &c);
  for (const Cap& cap : s.keyboard.caps) {
    // A cap whose key belongs to an "led" control is drawn as an LED with that control's looks,
    // not as a key cap.
    if (const Control* c = by_key.value(cap.key); c != nullptr && c->style == u"led") {
      DrawLed(p, cap.rect, cap.legend, LookFor(*c, picture));
      continue;
    }
    // The third argument gives every FUNC_G key the macro marking and the corner legend.
    DrawKeyCap(p, cap, CapLook(cap, picture), cap.key.startsWith(u"FUNC_G"));
  }
  for (const Control& c : s.window.controls) {
    // After WriteMainWindow every control has a rect, so this skips controls only when Render is
    // used on a window that still has them.
    if (c.rect.isNull()) continue;
    // The key buttons' look pair: everything else shows its normal look there.
    const Look look = picture == Picture::kColor0 || picture == Picture::kColor1
                          ? Look::kNormal
                          : LookFor(c, picture);
    DrawControl(p, c, look, s.version);
  }
  return image;
}

QImage RenderArrows(const Scene& s, const QJsonObject& sheet) {
  const QJsonArray size = sheet.value(u"size").toArray();
  QImage image(QSize(size.at(0).toInt(), size.at(1).toInt()), QImage::Format_RGB32);
  image.fill(theme::kWindow);
  QPainter p(&image);
  for (const QJsonValue& v : sheet.value(u"items").toArray()) {
    const QJsonObject item = v.toObject();
    const QString source = item.value(u"source").toString();
    QRect rect;
    // The control lends its size only; the item's "at" then gives its place on the sheet. If two
    // controls share the key, the last one wins.
    for (const Control& c : s.window.controls) {
      if (c.key == source) rect = c.rect;
    }
    // A source that names no control, or a control with a null rect, stops the run here. Because
    // this runs before the INI is written, the BUTTONINFO2 loop below always finds its control.
    if (rect.isNull()) throw SourceError{QStringLiteral("Arrow.jpg: no control ") + source};
    const QJsonArray at = item.value(u"at").toArray();
    rect.moveTo(at.at(0).toInt(), at.at(1).toInt());
    DrawIconButton(p, rect, item.value(u"icon").toString(), Look::kNormal, theme::kAccent, false);
  }
  return image;
}

void Save(const QImage& image, const QString& path) {
  if (!SaveImage(image, path)) throw SourceError{QStringLiteral("cannot write ") + path};
}

}  // namespace

void WriteMainWindow(const Context& ctx) {
  Scene s;
  s.window = LoadWindow(ctx.source + QStringLiteral("/layout/main.json"));
  const QJsonArray origin = s.window.json.value(u"keyboard_origin").toArray();
  s.keyboard = LoadKeyboard(ctx.source + QStringLiteral("/layout/keyboard.json"),
                            QPoint(origin.at(0).toInt(), origin.at(1).toInt()));
  s.version = ctx.version;

  // Controls on the plate (lock lights) take their places from the keyboard layout.
  for (Control& c : s.window.controls) {
    // Only controls without a rect are looked up; if more than one cap has the key, the last cap's
    // rect wins.
    if (!c.rect.isNull()) continue;
    for (const Cap& cap : s.keyboard.caps) {
      if (cap.key == c.key) c.rect = cap.rect;
    }
    if (c.rect.isNull())
      throw SourceError{c.key + QStringLiteral(": no rect and not on the plate")};
  }

  const struct {
    Picture picture;
    const char* name;
  } kPictures[] = {{Picture::kNormal, "main_normal.jpg"}, {Picture::kOver, "main_over.jpg"},
                   {Picture::kDown, "main_down.jpg"},     {Picture::kDisable, "main_disable.jpg"},
                   {Picture::kColor0, "main_color0.jpg"}, {Picture::kColor1, "main_color1.jpg"}};
  // Each picture is rendered and saved in table order; the first failed save throws and the later
  // pictures are not written.
  for (const auto& pic : kPictures)
    Save(Render(s, pic.picture, QPoint(-1, -1)), ctx.skins + u'/' + QLatin1String(pic.name));
  // The background is the normal picture drawn unshifted, so a look drawn one pixel up and left
  // lines up with it. The same image is passed on for the panel bitmaps.
  const QImage background = Render(s, Picture::kNormal, QPoint(0, 0));
  Save(background, ctx.skins + QStringLiteral("/main_back.jpg"));
  WritePanelBitmaps(ctx, s.window, background);
  const QJsonObject sheet = s.window.json.value(u"arrow_sheet").toObject();
  Save(RenderArrows(s, sheet), ctx.skins + u'/' + sheet.value(u"picture").toString());
  // The main window's corners use a radius of 14, against 12 for the dialogs.
  Save(OutlineMask(s.window.size, 14), ctx.skins + QStringLiteral("/main_mask.bmp"));

  IniText ini;
  ini.Section(QStringLiteral("SCREEN"));
  ini.Value(QStringLiteral("Main"), QStringLiteral("main_back.jpg"));
  ini.Value(QStringLiteral("Mask"), QStringLiteral("main_mask.bmp"));
  ini.Value(QStringLiteral("Link"), s.window.json.value(u"link").toString());
  ini.Section(QStringLiteral("BUTTONINFO"));
  // Controls whose key is also a cap's key, such as the lock lights, already have their record
  // from the cap loop; the set keeps them from being written twice.
  QSet<QString> written;
  for (const Cap& cap : s.keyboard.caps) {
    ini.Value(cap.key, RectValue(cap.rect));
    written.insert(cap.key);
  }
  for (const Control& c : s.window.controls) {
    if (written.contains(c.key)) continue;
    ini.Value(c.key, RectValue(c.rect));
  }
  ini.Section(QStringLiteral("BUTTONINFO2"));
  for (const QJsonValue& v : sheet.value(u"items").toArray()) {
    const QJsonObject item = v.toObject();
    const QJsonArray at = item.value(u"at").toArray();
    QRect rect;
    for (const Control& c : s.window.controls) {
      // The source key is re-read for every control; RenderArrows has already checked that each
      // source exists, so rect is never null here.
      if (c.key == item.value(u"source").toString()) rect = c.rect;
    }
    // A record's (x, y) is one past the picture's corner: looks start at (x - 1, y - 1).
    rect.moveTo(at.at(0).toInt() + 1, at.at(1).toInt() + 1);
    ini.Value(item.value(u"key").toString(), RectValue(rect));
  }
  // Effect names and panel captions, kept as hand-written INI.
  QFile texts(ctx.source + QStringLiteral("/main_texts.ini"));
  if (!texts.open(QIODevice::ReadOnly))
    throw SourceError{QStringLiteral("cannot read main_texts.ini")};
  // A blank line goes between the generated sections and the hand-written text, which is appended
  // byte for byte.
  ini.Raw("\n");
  ini.Raw(texts.readAll());
  // Main.ini is written last, only after every picture, the arrow sheet and the mask were saved.
  if (!ini.Save(ctx.skins + QStringLiteral("/Main.ini")))
    throw SourceError{QStringLiteral("cannot write Main.ini")};
}

}  // namespace tarvik::skingen
