// Placing controls from a layout file, and layout files full of garbage.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLabel>
#include <QRandomGenerator>
#include <cstdlib>

#include "skin/placement.h"
#include "skin_test_support.h"

namespace tarvik::skin {
namespace {

using platform::IniDocument;

// The section in the fixture layout where the controls' places are read.
constexpr char16_t kButtons[] = u"BUTTONINFO";

class Placement : public testing::ApplicationTest {
 protected:
  // One coordinate picture is used as all five looks, so the cacheKey checks show that the given
  // pixmap is what the button draws.
  const QPixmap surface_ = QPixmap::fromImage(testing::CoordinatePicture(200, 200));
  const LookSet looks_{surface_, surface_, surface_, surface_, surface_};
  // The entries have spaces around '=', a quoted value, and ARROW_UP again in a second section
  // with other numbers.
  const IniDocument layout_ = IniDocument::FromBytes(
      "[SCREEN]\nMain=main_normal.jpg\n"
      "[BUTTONINFO]\n"
      "CONTROL_OK = 10,20,30,40\n"
      "FUNC_SWITCH=1,1,50,20\n"
      "KEY_01E=\"100,60,24,24\"\n"
      "ARROW_UP=150,5,16,12\n"
      "[BUTTONINFO2]\n"
      "ARROW_UP=3,170,16,12\n");
};

TEST_F(Placement, PlaceButtonPlacesNamesAndDisablesUnplacedButtons) {
  const struct {
    const char* key;
    QRect geometry;
    bool enabled;
  } cases[] = {
      {"CONTROL_OK", {10, 20, 30, 40}, true},
      {"KEY_01E", {100, 60, 24, 24}, true},
      {"FUNC_SWITCH", {1, 1, 50, 20}, false},  // stands at (1, 1): disabled
      {"KEY_0FF", {1, 1, 1, 1}, false},        // missing key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    CPngButton button;
    PlaceButton(button, layout_, kButtons, QString::fromLatin1(c.key), looks_);
    EXPECT_EQ(button.geometry(), c.geometry);
    // Without a separate picture offset, the button's picture offset is the top-left of its
    // record.
    EXPECT_EQ(button.PictureOffset(), c.geometry.topLeft());
    EXPECT_EQ(button.isEnabled(), c.enabled);
    EXPECT_EQ(button.objectName(), c.key);
    EXPECT_EQ(button.Surface(Look::kOver).cacheKey(), surface_.cacheKey());
  }
}

TEST_F(Placement, PlaceControlAndPlaceAt) {
  QLabel label;
  label.resize(77, 13);
  // PlaceAt moves the control and keeps its own size, 77x13.
  PlaceAt(label, layout_, kButtons, u"CONTROL_OK");
  EXPECT_EQ(label.geometry(), QRect(10, 20, 77, 13));
  EXPECT_EQ(label.objectName(), "CONTROL_OK");
  PlaceControl(label, layout_, kButtons, u"KEY_01E");
  EXPECT_EQ(label.geometry(), QRect(100, 60, 24, 24));
  EXPECT_EQ(label.objectName(), "KEY_01E");
  // A missing key still moves the control, to 1,1,1,1.
  PlaceControl(label, layout_, kButtons, u"NO_SUCH_KEY");
  EXPECT_EQ(label.geometry(), QRect(1, 1, 1, 1));
  // A control is never disabled by its place; only image buttons are.
  EXPECT_TRUE(label.isEnabled());
}

TEST_F(Placement, PictureOffsetFromTheSecondSection) {
  CPngButton arrow;
  // Geometry comes from the first section and key; the picture offset comes from the second pair,
  // here (3, 170) instead of (150, 5).
  PlaceWithPictureOffset(arrow, layout_, kButtons, u"ARROW_UP", u"BUTTONINFO2", u"ARROW_UP",
                         surface_);
  EXPECT_EQ(arrow.geometry(), QRect(150, 5, 16, 12));
  EXPECT_EQ(arrow.objectName(), "ARROW_UP");
  EXPECT_EQ(arrow.PictureOffset(), QPoint(3, 170));
  for (Look look : {Look::kNormal, Look::kOver, Look::kDown, Look::kDisabled, Look::kChecked})
    EXPECT_EQ(arrow.Surface(look).cacheKey(), surface_.cacheKey());
  const QImage drawn = arrow.grab().toImage();
  // Drawn pixel (0, 0) shows surface pixel (2, 169), one less than the offset on each axis, as in
  // the image button tests.
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(2, 169, 0x80));
}

// Layout files with broken lines, binary noise and absurd numbers: every control still gets a
// place within the coordinate limits.
TEST_F(Placement, GarbageLayoutFiles) {
  // A section header without its closing bracket, a record with two numbers, empty fields, numbers
  // far past any int, raw high bytes, a key without '=', a doubled '=', an empty key, and a last
  // line with no newline.
  QByteArray text =
      "[BUTTONINFO\nKEY_001=10,20\n[BUTTONINFO]\nKEY_002=,,,,\nKEY_003=9999999999999,-"
      "9999999999999,"
      "-5,88888888888888\nKEY_004=\xff\xfe\x01\x02\nKEY_005\nKEY_006==1,2,3,4\n=1,2,3,4\n"
      "KEY_007=1,2,3,4";
  // A fixed seed makes the 64 KiB of noise the same on every run.
  QRandomGenerator random(7);
  QByteArray noise(64 * 1024, '\0');
  for (char& c : noise)
    c = static_cast<char>(random.bounded(256));
  // Also puts the noise before a valid section header, so a section can still be found after
  // garbage.
  for (const QByteArray& bytes : {text, noise, text + noise, noise + "\n[BUTTONINFO]\n" + text}) {
    const IniDocument layout = IniDocument::FromBytes(bytes);
    for (int i = 0; i < 16; ++i) {
      CPngButton button;
      // Keys KEY_000 to KEY_00F; %03X yields KEY_003 for i = 3, which matches the names in the
      // text.
      const QString key = QString::asprintf("KEY_%03X", i);
      const RectRecord record = PlaceButton(button, layout, kButtons, key, looks_);
      EXPECT_LE(std::abs(record.x), kRectCoordinateLimit) << key.toStdString();
      EXPECT_LE(std::abs(record.y), kRectCoordinateLimit);
      EXPECT_GE(record.width, 0);
      EXPECT_GE(record.height, 0);
      // Painting is only tried for sizes up to 1000, so a clamped huge rectangle is not rendered.
      if (button.width() <= 1000 && button.height() <= 1000) button.grab();
    }
  }
  const IniDocument layout = IniDocument::FromBytes(text);
  // KEY_003: x is clamped to the limit, y to its negative, width -5 becomes 0, and height is
  // clamped to the limit.
  EXPECT_EQ(ReadRectRecord(layout, kButtons, u"KEY_003"),
            (RectRecord{kRectCoordinateLimit, -kRectCoordinateLimit, 0, kRectCoordinateLimit}));
  // Empty fields give the default record.
  EXPECT_EQ(ReadRectRecord(layout, kButtons, u"KEY_002"), RectRecord{});
  // The last entry is read although no newline ends it.
  EXPECT_EQ(ReadRectRecord(layout, kButtons, u"KEY_007"), (RectRecord{1, 2, 3, 4}));
}

}  // namespace
}  // namespace tarvik::skin
