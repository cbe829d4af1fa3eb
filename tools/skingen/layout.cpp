// Reading the layout sources: windows (controls with rectangles) and the keyboard picture.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "skingen.h"

namespace tarvik::skingen {
namespace {

// Reads the JSON layout sources into the Window and Keyboard values that the renderers use, and
// provides small helpers they share: choosing a control's look for a picture, building INI text
// and formatting rectangles. ReadJson sits under both loaders and turns a failed read or parse
// into a SourceError that names the path. LoadKeyboard turns a compact row notation into pixel
// rectangles offset by a caller-given origin, and gives each cap a skin key and a legend. IniText
// collects UTF-8 bytes in memory and writes them in one step with QSaveFile.
QRect RectOf(const QJsonValue& value, const QString& where) {
  const QJsonArray a = value.toArray();
  if (a.size() != 4) throw SourceError{where + QStringLiteral(": rect needs [x, y, w, h]")};
  return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

// Items that are not strings become empty strings, since QJsonValue::toString returns an empty
// string for other types.
QStringList Strings(const QJsonValue& value) {
  QStringList out;
  for (const QJsonValue& v : value.toArray())
    out << v.toString();
  return out;
}

// Pixel edge of unit position u: caps are laid out on a grid of unit pixels, each cap
// losing `gap` pixels on its right and bottom edge.
int Edge(double u, int unit) {
  // Each edge is rounded from its own unit position instead of summing rounded widths, so
  // neighbouring caps share edges without drift: with unit 44, a cap from 1.25 to 2.5 units gets
  // edges 55 and 110.
  return static_cast<int>(std::lround(u * unit));
}

}  // namespace

QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw SourceError{QStringLiteral("cannot read ") + path};
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // A well-formed document whose top level is not an object, such as an array, is rejected too.
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw SourceError{path + QStringLiteral(": ") + error.errorString() +
                      QStringLiteral(" at offset ") + QString::number(error.offset)};
  return doc.object();
}

Window LoadWindow(const QString& path) {
  const QJsonObject json = ReadJson(path);
  Window w;
  w.json = json;
  const QJsonArray size = json.value(u"size").toArray();
  // A missing or short "size" array gives 0 through at() and toInt(), and the empty size then
  // throws.
  w.size = QSize(size.at(0).toInt(), size.at(1).toInt());
  if (w.size.isEmpty()) throw SourceError{path + QStringLiteral(": size missing")};
  w.title = json.value(u"title").toString();
  w.background = json.value(u"background").toString();
  w.mask = json.value(u"mask").toString();
  for (const QJsonValue& v : json.value(u"areas").toArray()) {
    const QJsonObject a = v.toObject();
    w.areas.push_back({a.value(u"kind").toString(), RectOf(a.value(u"rect"), path)});
  }
  for (const QJsonValue& v : json.value(u"controls").toArray()) {
    const QJsonObject o = v.toObject();
    Control c;
    c.key = o.value(u"key").toString();
    if (c.key.isEmpty()) throw SourceError{path + QStringLiteral(": a control without key")};
    // A control without "rect" keeps a null QRect; WriteMainWindow later takes its place from a
    // keyboard cap with the same key.
    if (o.contains(u"rect")) c.rect = RectOf(o.value(u"rect"), path + u' ' + c.key);
    c.style = o.value(u"style").toString();
    c.icon = o.value(u"icon").toString();
    c.label = o.value(u"label").toString();
    c.page = o.value(u"page").toString();
    // "primary" is accepted as another name for "accent"; either one set to true marks the
    // control.
    c.accent = o.value(u"accent").toBool() || o.value(u"primary").toBool();
    c.danger = o.value(u"danger").toBool();
    c.bitmaps = Strings(o.value(u"bitmaps"));
    const QJsonObject looks = o.value(u"looks").toObject();
    for (auto it = looks.begin(); it != looks.end(); ++it)
      c.looks.insert(it.key(), it.value().toString());
    w.controls.push_back(c);
  }
  return w;
}

Keyboard LoadKeyboard(const QString& path, QPoint origin) {
  const QJsonObject json = ReadJson(path);
  Keyboard kb;
  // Without "unit" or "gap" in the file, caps use 44 pixels per unit and 4 pixels of gap.
  kb.unit = json.value(u"unit").toInt(44);
  kb.gap = json.value(u"gap").toInt(4);
  const QJsonObject legends = json.value(u"legends").toObject();
  static const QRegularExpression kCodeToken(QStringLiteral("^[0-9A-Fa-f]{3}$"));
  // A size is a width alone or width x height in units, for example "2.25" or "1x2"; without a
  // height the segment's row height is used.
  static const QRegularExpression kSize(QStringLiteral("^([0-9.]+)(?:x([0-9.]+))?$"));

  for (const QJsonValue& sv : json.value(u"segments").toArray()) {
    const QJsonObject seg = sv.toObject();
    double x = seg.value(u"x").toDouble();
    const double y = seg.value(u"y").toDouble();
    const double row_h = seg.value(u"h").toDouble(1.0);
    for (const QString& token : seg.value(u"keys").toString().split(u' ', Qt::SkipEmptyParts)) {
      // A token such as "_0.5" moves x on by half a unit and makes no cap.
      if (token.startsWith(u'_')) {
        x += token.mid(1).toDouble();
        continue;
      }
      const QString name = token.section(u':', 0, 0);
      double w = 1.0, h = row_h;
      if (token.contains(u':')) {
        const auto m = kSize.match(token.section(u':', 1));
        if (!m.hasMatch()) throw SourceError{path + QStringLiteral(": bad size in ") + token};
        w = m.captured(1).toDouble();
        if (!m.captured(2).isEmpty()) h = m.captured(2).toDouble();
      }
      Cap cap;
      // A three-digit hex name is a key code: its skin key comes from SkinKeyOf, and its legend
      // from "legends" under the upper-case code if present, else from KeyName.
      if (kCodeToken.match(name).hasMatch()) {
        cap.code = name.toUInt(nullptr, 16);
        cap.key = keys::SkinKeyOf(static_cast<keys::KeyCode>(cap.code));
        cap.legend = legends.contains(name.toUpper())
                         ? legends.value(name.toUpper()).toString()
                         : keys::KeyName(static_cast<keys::KeyCode>(cap.code));
      } else {
        cap.key = name;
        cap.legend = legends.value(name).toString();
        // A FUNC_G key without a legend takes its name from the sixth character on: "FUNC_G3" gets
        // "G3".
        if (cap.legend.isEmpty() && name.startsWith(u"FUNC_G")) cap.legend = name.mid(5);
      }
      const int left = origin.x() + Edge(x, kb.unit);
      const int top = origin.y() + Edge(y, kb.unit);
      // The gap is taken off the right and bottom edges only. With origin 0, unit 44, gap 4 and a
      // 1-unit cap at x = 0, left is 0 and right is 40.
      const int right = origin.x() + Edge(x + w, kb.unit) - kb.gap;
      const int bottom = origin.y() + Edge(y + h, kb.unit) - kb.gap;
      // QRect built from two points includes both, so one is taken from right and bottom: the
      // example cap spans pixels 0 to 39 and is 40 wide.
      cap.rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
      // kb.bounds starts as a null QRect, and uniting with a null rect gives the other rect, so
      // the first cap sets the bounds.
      kb.bounds = kb.bounds.united(cap.rect);
      kb.caps.push_back(cap);
      // Only x moves inside a segment; every cap in it starts at the segment's y, however tall the
      // cap is.
      x += w;
    }
  }
  return kb;
}

Look LookFor(const Control& control, Picture picture) {
  // Both tables are indexed by the Picture's integer value, so their order has to follow the
  // Picture enumerators.
  static const char* const kNames[] = {"normal", "over", "down", "disable", "color0", "color1"};
  static const Look kDefaults[] = {Look::kNormal,   Look::kHover,  Look::kPressed,
                                   Look::kDisabled, Look::kNormal, Look::kNormal};
  const int i = static_cast<int>(picture);
  const QString wanted = control.looks.value(QString::fromLatin1(kNames[i]));
  // A missing entry falls back to the picture's default look; color0 and color1 fall back to the
  // normal look.
  if (wanted.isEmpty()) return kDefaults[i];
  if (wanted == u"normal") return Look::kNormal;
  if (wanted == u"hover") return Look::kHover;
  if (wanted == u"pressed") return Look::kPressed;
  if (wanted == u"disabled") return Look::kDisabled;
  if (wanted == u"selected") return Look::kSelected;
  if (wanted == u"on") return Look::kOn;
  if (wanted == u"assigned") return Look::kAssigned;
  // A name outside this list stops the run, so a misspelt look cannot pass unnoticed.
  throw SourceError{control.key + QStringLiteral(": unknown look ") + wanted};
}

void IniText::Section(const QString& name) {
  // A blank line goes before every section except the first, so the file does not start with an
  // empty line.
  if (!bytes_.isEmpty()) bytes_ += "\n";
  bytes_ += '[' + name.toUtf8() + "]\n";
}

void IniText::Value(const QString& key, const QString& value) {
  bytes_ += key.toUtf8() + '=' + value.toUtf8() + "\n";
}

bool IniText::Save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes_);
  // QSaveFile writes to a temporary file and commit() replaces the target, so a failed write
  // leaves the old file unchanged and returns false.
  return file.commit();
}

QString RectValue(const QRect& r) {
  // The record is x, y, width, height, for example "12,40,88,30".
  return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace tarvik::skingen
