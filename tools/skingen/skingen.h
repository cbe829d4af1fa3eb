// tarvik-skingen: renders the default skin from the sources under skin/. Everything here runs
// once at build time; the program itself never links it.
#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace tarvik::skingen {

// How a control is drawn in one picture.
enum class Look { kNormal, kHover, kPressed, kDisabled, kSelected, kOn, kAssigned };

// The pictures of a window, by the state they stand for.
enum class Picture { kNormal, kOver, kDown, kDisable, kColor0, kColor1 };

struct Control {
  QString key;
  QRect rect;
  QString style;
  QString icon;
  QString label;
  QString page;
  bool accent = false;
  bool danger = false;
  QStringList bitmaps;
  QMap<QString, QString> looks;  // picture name ("over", "disable", ...) -> look name
};

struct Area {
  QString kind;
  QRect rect;
};

struct Window {
  QSize size;
  QString title;
  QString background;
  QString mask;
  std::vector<Area> areas;
  std::vector<Control> controls;
  QJsonObject json;
};

// A control on the keyboard plate: a key button (code != 0) or another control by skin key.
struct Cap {
  QString key;  // skin key: KEY_%03X, FUNC_G1, KEY_FN, LOCK_CAPS, ...
  unsigned code = 0;
  QRect rect;
  QString legend;  // "main|small", \n for a second line
};

struct Keyboard {
  int unit = 44;
  int gap = 4;
  std::vector<Cap> caps;
  QRect bounds;  // of all caps, window pixels
};

// Thrown (as a message) when a source is missing or malformed: generation stops and says why.
struct SourceError {
  QString message;
};

QJsonObject ReadJson(const QString& path);
Window LoadWindow(const QString& path);
Keyboard LoadKeyboard(const QString& path, QPoint origin);
Look LookFor(const Control& control, Picture picture);

// Text written to an INI file line by line, UTF-8.
class IniText {
 public:
  void Section(const QString& name);
  void Value(const QString& key, const QString& value);
  void Raw(const QByteArray& text) { bytes_ += text; }
  bool Save(const QString& path) const;

 private:
  QByteArray bytes_;
};
QString RectValue(const QRect& rect);

// Palette and drawing.
namespace theme {
inline const QColor kWindow{0x10, 0x12, 0x17};
inline const QColor kHeader{0x0b, 0x0d, 0x11};
inline const QColor kCard{0x17, 0x1a, 0x21};
inline const QColor kCardLine{0x27, 0x2b, 0x35};
inline const QColor kText{0xe6, 0xea, 0xf1};
inline const QColor kMuted{0x86, 0x8f, 0x9e};
inline const QColor kAccent{0x2e, 0xe6, 0xff};
inline const QColor kAccent2{0xa3, 0x5c, 0xff};
inline const QColor kDanger{0xff, 0x4d, 0x6a};
}  // namespace theme

QFont UiFont(int pixel_size, int weight = 400);
void DrawArea(QPainter& p, const Area& area);
void DrawWindowFrame(QPainter& p, QSize size);
void DrawIcon(QPainter& p, const QString& name, const QRectF& box, const QColor& color);
void DrawFace(QPainter& p, const QRect& r, Look look, const QColor& accent, bool primary);
void DrawTab(QPainter& p, const QRect& r, Look look, const QColor& accent);
void DrawLabelButton(QPainter& p, const Control& c, Look look, const QColor& accent);
void DrawIconButton(QPainter& p, const QRect& r, const QString& icon, Look look,
                    const QColor& accent, bool danger);
void DrawKeyCap(QPainter& p, const Cap& cap, Look look, bool macro_key);
void DrawLed(QPainter& p, const QRect& r, const QString& legend, Look look);
void DrawBrand(QPainter& p, const QRect& r, Look look);
void DrawPlate(QPainter& p, const QRect& r);
void FitText(QPainter& p, const QRectF& box, const QString& text, int pixel_size, int weight,
             const QColor& color, int flags);
QImage OutlineMask(QSize size, int radius);

// Generation steps; each writes its files into the skin folder.
struct Context {
  QString source;   // skin/
  QString skins;    // <bin>/Skins
  QString version;  // shown on the version label
};
void WriteMainWindow(const Context& ctx);
void WriteDialog(const Context& ctx, const QString& layout, const QString& ini);
// The lighting panel's bitmaps, drawn over the window's background under their controls.
void WritePanelBitmaps(const Context& ctx, const Window& window, const QImage& background);
void WriteIcons(const Context& ctx);
void WriteUserColours(const Context& ctx);

bool SaveImage(const QImage& image, const QString& path);

}  // namespace tarvik::skingen
