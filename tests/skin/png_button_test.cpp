// The image button: which part of which surface it draws, its frame, caption, mouse handling,
// tooltip and after-draw notification.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <optional>
#include <vector>

#include "skin/delayed_tooltip.h"
#include "skin/png_button.h"
#include "skin_test_support.h"

namespace tarvik::skin {
namespace {

using testing::CoordinatePicture;
using testing::SolidPicture;

// 300x300 is large enough for every offset and button size used below, so a solid look covers the
// whole button.
QPixmap Solid(QColor colour) {
  return QPixmap::fromImage(SolidPicture(300, 300, colour));
}

void SendEnter(QWidget& widget) {
  QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(103, 103));
  QCoreApplication::sendEvent(&widget, &event);
}

void SendLeave(QWidget& widget) {
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(&widget, &event);
}

void SendMouse(QWidget& widget, QEvent::Type type) {
  // The buttons held are LeftButton except on release, when none are held, as with a real left
  // click.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(5, 5), QPointF(105, 105), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

// What the button paints, on a transparent picture (grab() would fill the background first).
QImage Painted(QWidget& widget) {
  // Painting onto a transparent image without the background leaves every pixel the button skips
  // at alpha 0.
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // Converted to non-premultiplied so that pixels compare directly with qRgb values.
  return image.convertToFormat(QImage::Format_ARGB32);
}

class PngButton : public testing::ApplicationTest {
 protected:
  void SetUp() override { button_.resize(30, 40); }
  QImage Drawn() { return Painted(button_); }
  // Alpha is masked off so only the colour at the centre (15, 20) is compared.
  QRgb DrawnCentre() { return Drawn().pixel(15, 20) & 0xffffff; }

  CPngButton button_;
};

TEST_F(PngButton, RecordTenTwentyShowsTheSurfacesFromNineNineteen) {
  const QPixmap surface = QPixmap::fromImage(CoordinatePicture(200, 200));
  button_.setGeometry(10, 20, 30, 40);
  button_.SetLooks(10, 20, LookSet{surface, surface, surface, surface, surface});
  const QImage drawn = Drawn();
  // Offset (10, 20) maps button pixel (0, 0) to surface (9, 19), so (29, 39) maps to 9 + 29 = 38
  // and 19 + 39 = 58.
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(9, 19, 0x80));
  EXPECT_EQ(drawn.pixel(29, 39), qRgb(38, 58, 0x80));
  EXPECT_EQ(button_.PictureOffset(), QPoint(10, 20));
}

TEST_F(PngButton, DrawsTheSurfaceOfItsState) {
  // Each look has its own red value, so the centre pixel names the surface drawn.
  const QColor normal(10, 0, 0), over(20, 0, 0), down(30, 0, 0), disabled(40, 0, 0),
      checked(50, 0, 0), unselected(60, 0, 0), selected(70, 0, 0);
  const struct {
    const char* name;
    void (*set_up)(CPngButton&);
    QColor shown;
  } cases[] = {
      {"idle", [](CPngButton&) {}, normal},
      {"mouse above", [](CPngButton& b) { SendEnter(b); }, over},
      {"mouse left again",
       [](CPngButton& b) {
         SendEnter(b);
         SendLeave(b);
       },
       normal},
      {"pressed", [](CPngButton& b) { b.setDown(true); }, down},
      {"checked", [](CPngButton& b) { b.SetChecked(true, true); }, checked},
      {"disabled", [](CPngButton& b) { b.setEnabled(false); }, disabled},
      {"pair, unselected",
       [](CPngButton& b) {
         // The last argument chooses the selected look; here it is false, so the unselected
         // surface is drawn.
         b.SetLookPair(Solid(QColor(60, 0, 0)), Solid(QColor(70, 0, 0)), true, false);
       },
       unselected},
      {"pair, selected, pressed",
       [](CPngButton& b) {
         b.SetLookPair(Solid(QColor(60, 0, 0)), Solid(QColor(70, 0, 0)), true, true);
         // Pressing is ignored in pair mode: the selected surface stays.
         b.setDown(true);
       },
       selected},
      {"disabled in pair mode",
       [](CPngButton& b) {
         b.SetLookPair(Solid(QColor(60, 0, 0)), Solid(QColor(70, 0, 0)), true, true);
         // Disabled shows the disabled surface from SetLooks even in pair mode.
         b.setEnabled(false);
       },
       disabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh button per case, so no state from an earlier case carries over.
    CPngButton button;
    button.resize(30, 40);
    button.SetLooks(
        5, 5, LookSet{Solid(normal), Solid(over), Solid(down), Solid(disabled), Solid(checked)});
    c.set_up(button);
    EXPECT_EQ(Painted(button).pixel(15, 20) & 0xffffff, c.shown.rgb() & 0xffffff);
  }
}

TEST_F(PngButton, SurfaceEdgesAndMissingSurfacesDrawNothingOutside) {
  const QPixmap surface = QPixmap::fromImage(CoordinatePicture(50, 50));
  // Offset (0, 0) starts one pixel before the surface: that pixel stays empty.
  button_.SetLooks(0, 0, LookSet{surface, surface, surface, surface, surface});
  QImage drawn = Drawn();
  // With offset (0, 0), button pixel (1, 1) maps to surface (0, 0), and pixel (0, 0) falls before
  // the surface, so it stays transparent.
  EXPECT_EQ(drawn.pixel(1, 1), qRgb(0, 0, 0x80));
  EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
  // Beyond the surface's end.
  button_.SetLooks(45, 45, LookSet{surface, surface, surface, surface, surface});
  drawn = Drawn();
  // Offset 45 maps pixel (5, 5) to 44 + 5 = 49, the last column of the 50-wide surface; (6, 6)
  // falls past its end.
  EXPECT_EQ(drawn.pixel(5, 5), qRgb(49, 49, 0x80));
  EXPECT_EQ(qAlpha(drawn.pixel(6, 6)), 0);
  // No surfaces at all (a missing picture).
  button_.SetLooks(5, 5, LookSet{});
  // An empty LookSet draws nothing at all.
  EXPECT_EQ(qAlpha(Drawn().pixel(15, 20)), 0);
}

TEST_F(PngButton, FrameModeDrawsOnlyATwoPixelOutline) {
  const QPixmap normal = Solid(QColor(0, 0, 200));
  button_.SetLooks(5, 5, LookSet{normal, normal, normal, normal, normal});
  button_.SetFrame(QColor(255, 0, 0), 250, true);
  // A strength of 250 is clamped to 100.
  EXPECT_EQ(button_.FrameStrength(), 100);
  const QImage drawn = Drawn();
  for (const QPoint p : {QPoint(0, 20), QPoint(1, 20), QPoint(28, 20), QPoint(29, 20),
                         QPoint(15, 0), QPoint(15, 1), QPoint(15, 39)})
    EXPECT_EQ(drawn.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
  // Inside the outline nothing is drawn, so frame mode draws no surface.
  for (const QPoint p : {QPoint(2, 20), QPoint(15, 20), QPoint(27, 20)})
    EXPECT_EQ(qAlpha(drawn.pixel(p)), 0) << p.x() << "," << p.y();

  // A negative strength is clamped to 0, and with frame mode off the surface is drawn again.
  button_.SetFrame(QColor(255, 0, 0), -3, false);
  EXPECT_EQ(button_.FrameStrength(), 0);
  EXPECT_EQ(DrawnCentre(), qRgb(0, 0, 200) & 0xffffff);
}

TEST_F(PngButton, AfterDrawTellsWhetherTheNormalLookWasDrawn) {
  const QPixmap look = Solid(Qt::gray);
  button_.SetLooks(5, 5, LookSet{look, look, look, look, look});
  std::vector<bool> calls;
  button_.SetAfterDraw([&](CPngButton* drawn, bool normal) {
    EXPECT_EQ(drawn, &button_);
    calls.push_back(normal);
  });
  Drawn();
  button_.setDown(true);
  Drawn();
  button_.setDown(false);
  button_.SetFrame(Qt::red, 50, true);
  Drawn();
  // True only for the first draw: the pressed draw and the frame-mode draw do not show the normal
  // look.
  EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));
}

TEST_F(PngButton, ClicksAndDoubleClicks) {
  int clicks = 0;
  QObject::connect(&button_, &QAbstractButton::clicked, [&] { ++clicks; });
  SendMouse(button_, QEvent::MouseButtonPress);
  EXPECT_EQ(button_.CurrentLook(), Look::kDown);
  SendMouse(button_, QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 1);
  // The second press of a double click is a press like any other.
  SendMouse(button_, QEvent::MouseButtonPress);
  SendMouse(button_, QEvent::MouseButtonRelease);
  // Press, release, double click and release give two more clicks, three in all.
  SendMouse(button_, QEvent::MouseButtonDblClick);
  SendMouse(button_, QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 3);
  // A disabled button does not click.
  button_.setEnabled(false);
  SendMouse(button_, QEvent::MouseButtonPress);
  SendMouse(button_, QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 3);
}

TEST_F(PngButton, MouseMoveWithoutEnterStillHovers) {
  SendMouse(button_, QEvent::MouseMove);
  // A move with no enter event before it is still taken as hover.
  EXPECT_TRUE(button_.IsHovered());
  SendLeave(button_);
  EXPECT_FALSE(button_.IsHovered());
}

TEST_F(PngButton, TooltipIsMadeOnFirstTextAndWaitsTwoSeconds) {
  // An empty text creates no tooltip.
  button_.SetTooltip(QString(), true);
  EXPECT_EQ(button_.Tooltip(), nullptr);
  button_.SetTooltip("Apply", true);
  ASSERT_NE(button_.Tooltip(), nullptr);
  EXPECT_EQ(button_.Tooltip()->DelayMs(), 2000);
  EXPECT_EQ(button_.Tooltip()->Text(), "Apply");

  SendEnter(button_);
  // Entering starts the two-second wait and leaving cancels it.
  EXPECT_TRUE(button_.Tooltip()->IsPending());
  SendLeave(button_);
  EXPECT_FALSE(button_.Tooltip()->IsPending());

  SendEnter(button_);
  SendMouse(button_, QEvent::MouseButtonPress);
  // Pressing the button also cancels a pending tooltip.
  EXPECT_FALSE(button_.Tooltip()->IsPending());
  SendMouse(button_, QEvent::MouseButtonRelease);
  SendLeave(button_);

  // The second argument false keeps the tooltip but stops enter from starting it.
  button_.SetTooltip("Apply", false);
  SendEnter(button_);
  EXPECT_FALSE(button_.Tooltip()->IsPending());
}

// The bounding box of the pixels drawn in the caption colour.
std::optional<QRect> CaptionBox(const QImage& drawn) {
  QRect box;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      // On a white surface with black text, only caption pixels have blue below 128; each one
      // grows the box.
      if (qBlue(drawn.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty()) return std::nullopt;
  return box;
}

TEST_F(PngButton, CaptionStaysCentredWhenTurned) {
  const struct {
    const char* name;
    int escapement;
    // SetCaptionMargins takes left, right, top, bottom, unlike QMargins, hence the reordering
    // below.
    QMargins grow;  // left, top, right, bottom
    QPoint centre;
    bool taller_than_wide;
  } cases[] = {
      {"flat", 0, {}, {60, 30}, false},
      {"quarter turn", 900, {}, {60, 30}, true},
      {"three quarters", 2700, {}, {60, 30}, true},
      {"left margin shrinks from the left", 0, {-40, 0, 0, 0}, {80, 30}, false},
      {"bottom margin grows downwards", 0, {0, 0, 0, 20}, {60, 40}, false},
  };
  const QPixmap white = Solid(Qt::white);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPngButton button;
    button.resize(120, 60);
    button.setText("MMMMM");
    button.SetLooks(1, 1, LookSet{white, white, white, white, white});
    button.SetCaptionStyle(true, 10, "DejaVu Sans", Qt::black, caption::kDefault);
    button.SetCaptionMargins(c.grow.left(), c.grow.right(), c.grow.top(), c.grow.bottom());
    // Escapement is in tenths of a degree: 900 is a quarter turn, so the box becomes taller than
    // it is wide.
    button.SetRotation(c.escapement, c.escapement != 0);
    const std::optional<QRect> box = CaptionBox(Painted(button));
    ASSERT_TRUE(box.has_value());
    const QPointF centre = QRectF(*box).center();
    // A tolerance of a few pixels allows for differences in font rendering.
    EXPECT_NEAR(centre.x(), c.centre.x(), 3.0);
    EXPECT_NEAR(centre.y(), c.centre.y(), 4.0);
    EXPECT_EQ(box->height() > box->width(), c.taller_than_wide);
  }
}

TEST_F(PngButton, CaptionFontFollowsStyleAndRotationFlag) {
  EXPECT_EQ(button_.CaptionFont().family(), "Tahoma");
  // The default is 8 points turned into pixels at the widget's logical DPI; at 96 DPI that is 8 *
  // 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(button_.CaptionFont().pixelSize(), qRound(8 * button_.logicalDpiY() / 72.0));
  EXPECT_EQ(button_.CaptionFormat(), caption::kCenter | caption::kVCenter | caption::kSingleLine);
  EXPECT_EQ(button_.CaptionFont().weight(), QFont::Normal);
  button_.SetRotation(900, true);
  EXPECT_EQ(static_cast<int>(button_.CaptionFont().weight()), 956);
  // Sizes no font can have are kept within reach.
  button_.SetCaptionStyle(true, -4, "Tahoma", Qt::black, caption::kDefault);
  // A negative size is raised to at least one pixel and a huge one is capped at 1000.
  EXPECT_GE(button_.CaptionFont().pixelSize(), 1);
  button_.SetCaptionStyle(true, 1000000, "Tahoma", Qt::black, caption::kDefault);
  EXPECT_LE(button_.CaptionFont().pixelSize(), 1000);
}

}  // namespace
}  // namespace tarvik::skin
