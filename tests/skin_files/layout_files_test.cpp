// The built default skin, as the windows will load it: every key they place has a record
// inside the window's background picture, no two controls that can be seen together
// overlap, and every picture a window or the lighting panel loads exists and decodes.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QMap>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "keys/keyboard_picture.h"
#include "skin_paths.h"

namespace tarvik::skin_files {
namespace {

using platform::IniDocument;

const QString kButtonInfo = QStringLiteral("BUTTONINFO");

// Keys the main window places, apart from the key buttons.
const QStringList kMainButtons = {
    "KORVEN_LINK",    "FUNC_PROFILES",  "FUNC_MACRO",    "CONTROL_OK",
    "CONTROL_CANCEL", "CONTROL_HELP",   "CONTROL_CLOSE", "CONTROL_MINIMIZE",
    "CONTROL_MENU",   "CONTROL2_APPLY", "LOCK_CAPS",     "LOCK_NUM",
    "LOCK_SCROLL",    "LOCK_AB",        "FLIP_0",        "FLIP_1",
    "FLIP_2",         "KORVEN_VER",     "FUNC_PROFILE1", "FUNC_PROFILE2",
    "FUNC_PROFILE3",  "FUNC_DEFAULT",   "FUNC_SWITCH",   "FUNC_REPORT1",
    "FUNC_REPORT2",   "FUNC_REPORT3",   "FUNC_REPORT4",  "KEY_FN"};

// The lighting panel, by when it shows. Always: whether lighting mode is on or off.
const QStringList kPanelAlways = {"CONTROL_DengStatic", "CONTROL_DengStaPic", "CONTROL_UsbStatic",
                                  "CONTROL_JDTStatic"};
const QStringList kPanelLighting = {"CONTROL_XGcombox", "CONTROL_LightStatic",
                                    "CONTROL_LightSlider"};
const QStringList kSpeed = {"CONTROL_SpeedStatic", "CONTROL_SpeedSlider"};
const QStringList kMainColour = {"CONTROL_HXysStatic", "CONTROL_HXysButton", "CONTROL_HXsjsStaPic",
                                 "CONTROL_HXsjsStatic"};
const QStringList kReactiveColour = {"CONTROL_FYYSStatic", "CONTROL_FYYSButton",
                                     "CONTROL_FYSJSStaPic", "CONTROL_FYSJSStatic"};
const QStringList kFourColour = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC",
                                 "CONTROL_LANPIC"};
const QStringList kUserEffect = {"CONTROL_USERysStatic",  "CONTROL_USERysButton",
                                 "CONTROL_USERjsStatic",  "CONTROL_USERjsButton",
                                 "CONTROL_USERgjStatic",  "CONTROL_USERgjStaPic1",
                                 "CONTROL_USERgjStaPic2", "CONTROL_umCombo"};
QStringList Direction(const QString& placement) {
  return {"CONTROL_BLFXStatic" + placement, "CONTROL_BLFXLStaPic" + placement,
          "CONTROL_BLFXRStaPic" + placement};
}

QStringList KeyAndGButtons() {
  QStringList keys;
  for (const keys::KeyButton& b : keys::kKeyButtons)
    keys << keys::SkinKeyOf(b.code);
  for (int n = 1; n <= keys::kGButtonCount; ++n)
    keys << QStringLiteral("FUNC_G%1").arg(n);
  return keys;
}

// What the main window shows together with effect e in lighting mode.
QStringList MainVisible(int effect) {
  QStringList shown = kMainButtons + KeyAndGButtons() + kPanelAlways + kPanelLighting;
  const auto in = [effect](std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), effect) != list.end();
  };
  if (in({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15})) shown += kSpeed;
  if (in({1, 2, 3})) shown += Direction("2");
  if (effect == 12) shown += Direction("3");
  if (effect == 18) shown += Direction("");
  if (in({1, 2, 3, 5, 7, 8, 9, 13, 14, 15})) shown += kMainColour;
  if (in({6, 16})) shown += kReactiveColour;
  if (effect == 17) shown += kFourColour;
  if (effect == 20) shown += kUserEffect;
  return shown;
}

QStringList MainPlaced() {
  QStringList keys = kMainButtons + KeyAndGButtons() + kPanelAlways + kPanelLighting + kSpeed +
                     kMainColour + kReactiveColour + kFourColour + kUserEffect;
  for (const QString placement : {"", "2", "3"})
    keys += Direction(placement);
  return keys;
}

// The assignment dialog: controls of one page share the page area with the other pages'.
// Its image buttons all take their looks from the same picture sets, so none of them may
// overlap another, whatever page they belong to.
const QStringList kCompositeCommon = {
    "CONTROL_MASK", "CONTROL_TITLE", "CONTROL_CLEAR", "CONTROL_KEY", "CONTROL_MACRO",
    "CONTROL_MEDIA", "CONTROL_FUNCTION", "CONTROL_OK", "CONTROL_CANCEL",
    // The dialog's Apply button, placed like the other windows' Apply.
    "CONTROL2_APPLY"};
const QStringList kMacroButtons = {
    "FUNC_MACRO_ADD",     "FUNC_MACRO_DELETE", "FUNC_MACRO_RECORD",
    "FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR",  "FUNC_MACRO_UP_TOP",
    "FUNC_MACRO_UP",      "FUNC_MACRO_DOWN",   "FUNC_MACRO_DOWN_BOTTOM"};
const QMap<QString, QStringList> kCompositePages = {
    {"key", {"KEY_SETTING", "TISHI_SINGLE_STATIC", "FUNC_KEY_INPUT", "CONTROL_OSK"}},
    {"macro", QStringList{"MARCO_NAME_SETTING", "FUNC_MACRO_LIST", "FUNC_MACRO_CYCLES",
                          "FUNC_MACRO_CYCLES_PROMPT", "FUNC_MACRO_RECORD_DELAY",
                          "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_LIST2", "FUNC_MACRO_MEMORY"} +
                  kMacroButtons},
    {"media", {"MEDIA_SETTING_TISHI", "FUNC_MEDIA_SELECT"}},
    {"function", {"FUNCTION_KEY_SETTING_TISHI", "FUNC_FUNCTION_SELECT"}},
};

QStringList CompositePlaced() {
  QStringList keys = kCompositeCommon;
  for (const QStringList& page : kCompositePages)
    keys += page;
  return keys;
}

const QStringList kProfilePlaced = {"CONTROL_OK",  "CONTROL_CANCEL", "FUNC_ADD",    "FUNC_LOAD",
                                    "FUNC_DELETE", "CONTROL2_APPLY", "PROGRAM_LIST"};

struct WindowCase {
  const char* name;
  const char* layout;
  QStringList placed;
  std::vector<QStringList> shown_together;
};

std::vector<WindowCase> Windows() {
  std::vector<QStringList> main_views;
  for (int effect = 1; effect <= 20; ++effect) {
    if (effect != 19) main_views.push_back(MainVisible(effect));
  }
  std::vector<QStringList> composite_views;
  for (const QStringList& page : kCompositePages)
    composite_views.push_back(kCompositeCommon + page);
  composite_views.push_back(kCompositeCommon + kMacroButtons + QStringList{"CONTROL_OSK"});
  return {{"main", "Main.ini", MainPlaced(), main_views},
          {"composite", "Composite.ini", CompositePlaced(), composite_views},
          {"profile", "Profile.ini", kProfilePlaced, {kProfilePlaced}}};
}

void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowLayout : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    layout_ = LoadSkinFile(QString::fromLatin1(GetParam().layout));
    ASSERT_TRUE(layout_.HasSection(kButtonInfo)) << GetParam().layout << " not built or empty";
    const QString main = layout_.String(u"SCREEN", u"Main", QString());
    background_ = QImage(SkinPath(main));
    ASSERT_FALSE(background_.isNull()) << "background " << main.toStdString();
  }
  QRect At(const QString& key) const {
    return Record(layout_, kButtonInfo, key).value_or(QRect(1, 1, 1, 1));
  }

  IniDocument layout_;
  QImage background_;
};

TEST_P(WindowLayout, EveryPlacedKeyHasAUsableRecord) {
  for (const QString& key : GetParam().placed) {
    const auto rect = Record(layout_, kButtonInfo, key);
    ASSERT_TRUE(rect.has_value()) << key.toStdString();
    EXPECT_GT(rect->width(), 1) << key.toStdString();
    EXPECT_GT(rect->height(), 1) << key.toStdString();
    // (1, 1) is where a missing key lands; an image button placed there is disabled.
    EXPECT_FALSE(rect->x() == 1 && rect->y() == 1) << key.toStdString();
  }
}

TEST_P(WindowLayout, EveryRecordLiesInsideTheBackground) {
  const QRect inside = background_.rect();
  const QStringList keys = layout_.Keys(kButtonInfo);
  ASSERT_FALSE(keys.isEmpty());
  for (const QString& key : keys) {
    const auto rect = Record(layout_, kButtonInfo, key);
    ASSERT_TRUE(rect.has_value()) << "unreadable record " << key.toStdString();
    EXPECT_TRUE(inside.contains(*rect)) << key.toStdString();
  }
}

TEST_P(WindowLayout, NoTwoControlsShownTogetherOverlap) {
  for (const QStringList& view : GetParam().shown_together) {
    std::vector<QRect> rects;
    for (const QString& key : view)
      rects.push_back(At(key));
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        EXPECT_FALSE(rects[i].intersects(rects[j]))
            << view[static_cast<qsizetype>(i)].toStdString() << " overlaps "
            << view[static_cast<qsizetype>(j)].toStdString();
      }
    }
  }
}

TEST_P(WindowLayout, OutlinePictureMatchesTheBackgroundAndShapesTheWindow) {
  const QString mask_name = layout_.String(u"SCREEN", u"Mask", QString());
  const QImage mask(SkinPath(mask_name));
  ASSERT_FALSE(mask.isNull()) << mask_name.toStdString();
  EXPECT_EQ(mask.size(), background_.size());
  // White corners are cut away; everything under a control belongs to the window.
  EXPECT_EQ(mask.pixel(0, 0), qRgb(255, 255, 255));
  for (const QString& key : GetParam().placed) {
    const QRect r = At(key);
    EXPECT_NE(mask.pixel(r.center()), qRgb(255, 255, 255)) << key.toStdString();
  }
}

// The share of pixels of a rectangle where two pictures differ by more than compression
// noise in some channel, the first picture read at an offset.
double ShareDiffering(const QImage& a, QPoint a_offset, const QImage& b, const QRect& r) {
  int differing = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = a.pixel(x + a_offset.x(), y + a_offset.y());
      const QRgb q = b.pixel(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
      if (d > 32) ++differing;
    }
  }
  return static_cast<double>(differing) / (r.width() * r.height());
}

// A button shows its normal look from one pixel up and to the left of its place; where the
// background shows the button too, the two must meet without a seam.
TEST(SkinPictures, NormalLooksMeetTheBackground) {
  const struct {
    const char* layout;
    const char* normal;
    QStringList buttons;
  } windows[] = {
      {"Main.ini", "main_normal.jpg", kMainButtons + KeyAndGButtons()},
      {"Profile.ini",
       "Profile_normal.jpg",
       {"CONTROL_OK", "CONTROL_CANCEL", "FUNC_ADD", "FUNC_LOAD", "FUNC_DELETE", "CONTROL2_APPLY"}},
  };
  for (const auto& w : windows) {
    const IniDocument layout = LoadSkinFile(QString::fromLatin1(w.layout));
    const QImage background(SkinPath(layout.String(u"SCREEN", u"Main", QString())));
    const QImage normal(SkinPath(QString::fromLatin1(w.normal)));
    ASSERT_FALSE(background.isNull() || normal.isNull()) << w.layout;
    for (const QString& key : w.buttons) {
      const auto rect = Record(layout, kButtonInfo, key);
      ASSERT_TRUE(rect.has_value()) << key.toStdString();
      // A look one pixel off differs along every edge of the button.
      EXPECT_LT(ShareDiffering(normal, QPoint(-1, -1), background, *rect), 0.01)
          << w.layout << ' ' << key.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DefaultSkin, WindowLayout, ::testing::ValuesIn(Windows()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Pictures, by the window that loads them, with the size they must have: the full-window
// looks are the background's size, so every button finds its look under it.
struct PictureSet {
  const char* layout;
  QStringList pictures;
};

TEST(SkinPictures, EveryLookPictureDecodesAtTheWindowsSize) {
  const PictureSet sets[] = {
      {"Main.ini",
       {"main_normal.jpg", "main_over.jpg", "main_down.jpg", "main_disable.jpg", "main_color0.jpg",
        "main_color1.jpg"}},
      {"Composite.ini",
       {"key_normal.jpg", "key_over.jpg", "key_down.jpg", "key_disable.jpg", "macro_normal.jpg",
        "macro_over.jpg", "macro_down.jpg", "macro_disable.jpg", "macro2_normal.jpg",
        "macro2_over.jpg", "macro2_down.jpg", "macro2_disable.jpg", "media_normal.jpg",
        "media_over.jpg", "media_down.jpg", "function_normal.jpg", "function_over.jpg",
        "function_down.jpg"}},
      {"Profile.ini", {"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"}},
  };
  for (const PictureSet& set : sets) {
    const IniDocument layout = LoadSkinFile(QString::fromLatin1(set.layout));
    const QImage background(SkinPath(layout.String(u"SCREEN", u"Main", QString())));
    ASSERT_FALSE(background.isNull()) << set.layout;
    for (const QString& name : set.pictures) {
      QImageReader reader(SkinPath(name));
      EXPECT_EQ(reader.format(), "jpeg") << name.toStdString();
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull())
          << name.toStdString() << ": " << reader.errorString().toStdString();
      EXPECT_EQ(image.size(), background.size()) << name.toStdString();
    }
  }
}

TEST(SkinPictures, ArrowOffsetsLieInsideArrowPicture) {
  const IniDocument layout = LoadSkinFile(QStringLiteral("Main.ini"));
  const QImage arrows(SkinPath(QStringLiteral("Arrow.jpg")));
  ASSERT_FALSE(arrows.isNull());
  const QStringList keys = layout.Keys(u"BUTTONINFO2");
  ASSERT_FALSE(keys.isEmpty());
  for (const QString& key : keys) {
    const auto offset = Record(layout, QStringLiteral("BUTTONINFO2"), key);
    const auto place = Record(layout, kButtonInfo, key);
    ASSERT_TRUE(offset && place) << key.toStdString();
    // Looks start at (x - 1, y - 1) and are as large as the control.
    const QRect look(offset->x() - 1, offset->y() - 1, place->width(), place->height());
    EXPECT_TRUE(arrows.rect().contains(look)) << key.toStdString();
  }
}

// The lighting panel's bitmaps, by the control that shows them: each is as large as its
// control, which shows it unscaled.
TEST(SkinPictures, PanelBitmapsDecodeAtTheirControlsSize) {
  const QStringList direction_left = {"leftdown", "leftup",     "updown",
                                      "upup",     "kuosandown", "kuosan"};
  const QStringList direction_right = {"rightup",  "rightdown", "downup",
                                       "downdown", "julong",    "julongdown"};
  QMap<QString, QStringList> shown_by = {
      {"CONTROL_DengStaPic", {"dengup", "dengdown"}},
      {"CONTROL_HXsjsStaPic", {"sjsup", "sjsdown"}},
      {"CONTROL_FYSJSStaPic", {"sjsup", "sjsdown"}},
      {"CONTROL_HONGPIC", {"hong", "hongok"}},
      {"CONTROL_HUANGPIC", {"huang", "huangok"}},
      {"CONTROL_LVPIC", {"lv", "lvok"}},
      {"CONTROL_LANPIC", {"lan", "lanok"}},
      {"CONTROL_USERgjStaPic1", {"user1down", "user1up"}},
      {"CONTROL_USERgjStaPic2", {"user2up", "user2down"}},
      {"CONTROL_LightSlider", {"0", "1", "2", "3", "4"}},
      {"CONTROL_SpeedSlider", {"6", "7", "8", "9", "10"}},
      {"CONTROL_JDTStatic",
       {"jdt1", "jdt2", "jdt3", "jdt4", "jdt5", "jdt6", "jdt7", "jdt8", "jdt9", "jdt10"}},
  };
  // Any placement of the direction pictures may show any of them.
  for (const QString placement : {"", "2", "3"}) {
    shown_by.insert("CONTROL_BLFXLStaPic" + placement, direction_left);
    shown_by.insert("CONTROL_BLFXRStaPic" + placement, direction_right);
  }
  const IniDocument layout = LoadSkinFile(QStringLiteral("Main.ini"));
  for (auto it = shown_by.cbegin(); it != shown_by.cend(); ++it) {
    const auto rect = Record(layout, kButtonInfo, it.key());
    ASSERT_TRUE(rect.has_value()) << it.key().toStdString();
    for (const QString& name : it.value()) {
      QImageReader reader(SkinPath(name + QStringLiteral(".bmp")));
      EXPECT_EQ(reader.format(), "bmp") << name.toStdString();
      const QImage image = reader.read();
      ASSERT_FALSE(image.isNull()) << name.toStdString() << ".bmp";
      EXPECT_EQ(image.size(), rect->size())
          << name.toStdString() << " in " << it.key().toStdString();
    }
  }
  // Loaded with the others though nothing shows them.
  for (const int n : {5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    const QString name = QString::number(n) + QStringLiteral(".bmp");
    EXPECT_FALSE(QImage(SkinPath(name)).isNull()) << name.toStdString();
  }
}

TEST(SkinPictures, IconsDecodeWithTransparency) {
  for (const char* name : {"tray_none.png", "tray_keyboard.png", "tray_macro.png", "tarvik.png"}) {
    const QImage icon(SkinPath(QString::fromLatin1(name)));
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_EQ(icon.width(), icon.height()) << name;
    EXPECT_GE(icon.width(), 32) << name;
    EXPECT_TRUE(icon.hasAlphaChannel()) << name;
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name << ": corners are see-through";
  }
}

}  // namespace
}  // namespace tarvik::skin_files
