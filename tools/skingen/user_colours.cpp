// The template user colour file, UserDengColor_3.userd: ten user modes with a colour and a
// base-colour flag for every key's colour slot, worked out from skin/user_modes.json.
#include <QJsonArray>
#include <QMap>
#include <algorithm>
#include <array>

#include "keys/keyboard_picture.h"
#include "lighting/colour_slots.h"
#include "skingen.h"

namespace tarvik::skingen {
namespace {

// The keyboard's wiring decides each key's light; the lighting engine's table is the one truth.
const auto& kColourSlots = lighting::kButtonSlots;
constexpr int kFnSlot = lighting::kFnSlot;
// A slot number packs a lighting-matrix position as row * 21 + column, over rows 0 to 5; slot 44,
// for example, is row 2, column 2.
constexpr int kMatrixColumns = 21;
constexpr int kMatrixRows = 6;

// One key's colour in a user mode; follows_base is written as a trailing ",1", and a gradient,
// area or key group sets it to false (",0").
struct Slot {
  QColor colour;
  bool follows_base = true;
};

QColor Parse(const QJsonValue& value, const QString& where) {
  const QColor c(value.toString());
  if (!c.isValid()) throw SourceError{where + QStringLiteral(": bad colour ") + value.toString()};
  return c;
}

// Interpolates linearly between evenly spaced stops, dropping alpha. With three stops and t =
// 0.75, t becomes 1.5, so i = 1 and f = 0.5, halfway from stops[1] to stops[2]. At t = 1, the min
// keeps i at 1 with f = 1, landing on the last stop. The stops must not be empty.
QColor Gradient(const QList<QColor>& stops, double t) {
  if (stops.size() == 1) return stops.front();
  t = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const int i = std::min(static_cast<int>(t), static_cast<int>(stops.size()) - 2);
  const double f = t - i;
  const QColor& a = stops[i];
  const QColor& b = stops[i + 1];
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f));
}

// Maps a hex key-code token to its colour slot through the key-button table. KEY_FN goes to the Fn
// slot, and a token that does not parse or matches no button throws.
int SlotOfKey(const QString& token) {
  if (token == u"KEY_FN") return kFnSlot;
  bool ok = false;
  const unsigned code = token.toUInt(&ok, 16);
  for (int i = 0; ok && i < keys::kKeyButtonCount; ++i) {
    if (keys::kKeyButtons[static_cast<std::size_t>(i)].code == code)
      return kColourSlots[static_cast<std::size_t>(i)];
  }
  throw SourceError{QStringLiteral("user_modes.json: no key button ") + token};
}

// Decimal "r,g,b" with alpha dropped.
QString Rgb(const QColor& c) {
  return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

void WriteUserColours(const Context& ctx) {
  const QJsonObject json = ReadJson(ctx.source + QStringLiteral("/user_modes.json"));
  const QJsonArray modes = json.value(u"modes").toArray();
  // Exactly ten modes, which become sections Mode0 to Mode9.
  if (modes.size() != 10) throw SourceError{QStringLiteral("user_modes.json: ten modes wanted")};

  // Every button slot plus the Fn slot, sorted; the QMap below keeps one entry per slot.
  std::vector<int> key_slots(kColourSlots.begin(), kColourSlots.end());
  key_slots.push_back(kFnSlot);
  std::sort(key_slots.begin(), key_slots.end());

  IniText ini;
  ini.Section(QStringLiteral("PRESENTMODE"));
  // A missing "present" value is written as 0.
  ini.Value(QStringLiteral("mode"), QString::number(json.value(u"present").toInt()));
  ini.Section(QStringLiteral("MODENAME"));
  for (int m = 0; m < modes.size(); ++m)
    ini.Value(QString::number(m), modes[m].toObject().value(u"name").toString());

  for (int m = 0; m < modes.size(); ++m) {
    const QJsonObject mode = modes[m].toObject();
    const QString where = QStringLiteral("user mode ") + QString::number(m);
    const QColor base = Parse(mode.value(u"base"), where);
    const QColor paint = Parse(mode.value(u"paint"), where);
    const QJsonObject fill = mode.value(u"fill").toObject();
    QList<QColor> stops;
    for (const QJsonValue& s : fill.value(u"stops").toArray())
      stops << Parse(s, where);
    const QString kind = fill.value(u"kind").toString();
    const QString axis = fill.value(u"axis").toString();
    // The kind must be base, or a gradient with at least one stop, which keeps Gradient off an
    // empty list.
    if (kind != u"base" && (kind != u"gradient" || stops.isEmpty()))
      throw SourceError{where + QStringLiteral(": fill needs kind base, or gradient with stops")};

    QMap<int, Slot> colours;
    for (const int slot : key_slots) {
      const int row = slot / kMatrixColumns, col = slot % kMatrixColumns;
      Slot s{base, true};
      if (kind == u"gradient") {
        // Column and row are scaled to 0..1; column 10 gives x = 0.5.
        const double x = col / double(kMatrixColumns - 1), y = row / double(kMatrixRows - 1);
        // "row" runs the gradient down the rows, "diagonal" weights columns 3:1 over rows, and any
        // other axis runs across columns; column 20, row 5 on the diagonal gives t = 1.
        const double t = axis == u"row" ? y : axis == u"diagonal" ? (x * 0.75 + y * 0.25) : x;
        s = {Gradient(stops, t), false};
      }
      colours.insert(slot, s);
    }
    // Areas override the fill, and later areas win. Each rect is [first row, last row, first
    // column, last column], inclusive.
    for (const QJsonValue& v : mode.value(u"areas").toArray()) {
      const QJsonObject area = v.toObject();
      const QJsonArray r = area.value(u"rect").toArray();
      const QColor c = Parse(area.value(u"colour"), where);
      for (auto it = colours.begin(); it != colours.end(); ++it) {
        const int row = it.key() / kMatrixColumns, col = it.key() % kMatrixColumns;
        if (row >= r.at(0).toInt() && row <= r.at(1).toInt() && col >= r.at(2).toInt() &&
            col <= r.at(3).toInt())
          it.value() = {c, false};
      }
    }
    // Key groups map a colour name to a list of key tokens and are applied last, overriding areas.
    // SlotOfKey only returns slots already in the map, so no entries are added.
    const QJsonObject groups = mode.value(u"keys").toObject();
    for (auto g = groups.begin(); g != groups.end(); ++g) {
      const QColor c = Parse(QJsonValue(g.key()), where);
      for (const QJsonValue& k : g.value().toArray())
        colours[SlotOfKey(k.toString())] = {c, false};
    }

    ini.Section(QStringLiteral("Mode") + QString::number(m));
    ini.Value(QStringLiteral("tool"), QString::number(mode.value(u"tool").toInt()));
    ini.Value(QStringLiteral("jcolor"), Rgb(base));
    ini.Value(QStringLiteral("color"), Rgb(paint));
    // The QMap yields slot lines in ascending slot order.
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
      ini.Value(QString::number(it.key()),
                Rgb(it.value().colour) +
                    (it.value().follows_base ? QStringLiteral(",1") : QStringLiteral(",0")));
  }
  if (!ini.Save(ctx.skins + QStringLiteral("/UserDengColor_3.userd")))
    throw SourceError{QStringLiteral("cannot write UserDengColor_3.userd")};
}

}  // namespace tarvik::skingen
