// The picture slider: the user's moves by mouse, keys and wheel signal the new position; the
// owner's SetPosition and SetRange never do; what it draws and what assistive technology sees.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <limits>
#include <vector>

#include "skin_test_support.h"
#include "widget_test_support.h"
#include "widgets/picture_slider.h"

namespace tarvik::widgets {
namespace {

using skin::testing::SolidPicture;
using testing::Drag;
using testing::Hover;
using testing::Painted;
using testing::Press;
using testing::Release;
using testing::Wheel;

// The skin's slider: 204 pixels wide, its five steps drawn 12 pixels in from either end, 45
// pixels apart.
constexpr int kWidth = 204;
constexpr int kHeight = 28;
// Step i sits at 12 + 45 * i: the end margin of 12 on each side leaves 204 - 24 = 180 pixels,
// split into four gaps of 45.
constexpr int kSkinStep[] = {12, 57, 102, 147, 192};

QPoint At(int x) {
  return {x, kHeight / 2};
}

// Wraps a solid test picture in the QPixmap that SetTrackPicture and SetThumbPicture take.
QPixmap Solid(int width, int height, QColor colour) {
  return QPixmap::fromImage(SolidPicture(width, height, colour));
}

// Reads the first argument of each recorded PositionChanged, in emission order, so a case compares
// the whole sequence; a spy with no emissions gives an empty vector.
std::vector<int> Signalled(const QSignalSpy& spy) {
  std::vector<int> positions;
  for (const QList<QVariant>& arguments : spy)
    positions.push_back(arguments.at(0).toInt());
  return positions;
}

class PictureSliderTest : public skin::testing::ApplicationTest {
 protected:
  // The size and the end margin of 12 put the five steps at kSkinStep. The tests also rely on the
  // default range 0..4 and position 0, which the accessibility and disabled tests check.
  PictureSliderTest() {
    slider_.resize(kWidth, kHeight);
    slider_.SetEndMargin(12);
  }

  PictureSlider slider_;
};

TEST_F(PictureSliderTest, TheUsersMovesSignalEachNewPosition) {
  // Each case: the owner sets start, act plays the user's input, then position is where the slider
  // must end and signalled lists every emission in order. Clicks round to the nearest step: steps
  // 0 and 1 are at 12 and 57, half way is 34.5, so x 34 gives step 0 and x 35 gives step 1.
  const struct {
    const char* name;
    int start;
    std::function<void(PictureSlider&)> act;
    int position;
    std::vector<int> signalled;
  } cases[] = {
      {"click on step 3", 0, [](PictureSlider& s) { Press(s, At(kSkinStep[3])); }, 3, {3}},
      {"click just short of half way", 4, [](PictureSlider& s) { Press(s, At(34)); }, 0, {0}},
      {"click just past half way", 4, [](PictureSlider& s) { Press(s, At(35)); }, 1, {1}},
      {"click beyond the left end", 2, [](PictureSlider& s) { Press(s, At(-30)); }, 0, {0}},
      {"click beyond the right end", 2, [](PictureSlider& s) { Press(s, At(400)); }, 4, {4}},
      {"click on the step it is at",
       2,
       [](PictureSlider& s) { Press(s, At(kSkinStep[2])); },
       2,
       {}},
      {"drag across",
       0,
       [](PictureSlider& s) {
         // The press signals 1. At 67 the pointer is still nearer 57 than 102, so the first drag
         // emits nothing. The jump from step 2 to step 4 signals 4 alone, with no 3 between, and
         // the release adds nothing.
         Press(s, At(kSkinStep[1]));
         Drag(s, At(kSkinStep[1] + 10));
         Drag(s, At(kSkinStep[2]));
         Drag(s, At(kSkinStep[4]));
         Release(s, At(kSkinStep[4]));
       },
       4,
       {1, 2, 4}},
      {"moving after the release",
       0,
       [](PictureSlider& s) {
         Press(s, At(kSkinStep[1]));
         Release(s, At(kSkinStep[1]));
         // After the release the slider follows no move, neither a hover nor a move reporting the
         // left button held, so the press's step 1 stays.
         Hover(s, At(kSkinStep[3]));
         Drag(s, At(kSkinStep[4]));
       },
       1,
       {1}},
      {"Right", 2, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Right); }, 3, {3}},
      {"Up", 2, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Up); }, 3, {3}},
      {"Left", 2, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Left); }, 1, {1}},
      {"Down", 2, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Down); }, 1, {1}},
      {"Home", 3, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Home); }, 0, {0}},
      {"End", 1, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_End); }, 4, {4}},
      {"Right at the end", 4, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Right); }, 4, {}},
      {"Left at the start", 0, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Left); }, 0, {}},
      {"Home at the start", 0, [](PictureSlider& s) { QTest::keyClick(&s, Qt::Key_Home); }, 0, {}},
      {"wheel away", 2, [](PictureSlider& s) { Wheel(s, 120); }, 3, {3}},
      {"wheel back", 2, [](PictureSlider& s) { Wheel(s, -120); }, 1, {1}},
      {"two half notches",
       2,
       [](PictureSlider& s) {
         // The first half notch of 60 eighths moves nothing; the second completes one notch of
         // 120, which moves one step and signals once.
         Wheel(s, 60);
         Wheel(s, 60);
       },
       3,
       {3}},
      {"three notches from 2", 2, [](PictureSlider& s) { Wheel(s, 360); }, 4, {4}},
  };
  // The cases share the fixture's slider. The spy is made after SetPosition, so it records only
  // the action's emissions; a turn of 360 from 2 stops at 4 with one signal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    slider_.SetPosition(c.start);
    QSignalSpy moved(&slider_, &PictureSlider::PositionChanged);
    c.act(slider_);
    EXPECT_EQ(slider_.Position(), c.position);
    EXPECT_EQ(Signalled(moved), c.signalled);
  }
}

TEST_F(PictureSliderTest, TheOwnersPositionAndRangeAreClampedAndNeverSignalled) {
  QSignalSpy moved(&slider_, &PictureSlider::PositionChanged);
  const struct {
    // Each row calls SetRange(minimum, maximum), then SetPosition(set). A set outside the range
    // clamps to the nearer end: 7 in 0..4 gives 4, and 0 in 2..6 gives 2. In the last row the
    // maximum 1 is below the minimum 3; the range ends as 3..3, as checked after the loop.
    int minimum, maximum, set, position;
  } cases[] = {
      {0, 4, 3, 3}, {0, 4, 7, 4}, {0, 4, -1, 0}, {0, 9, 9, 9}, {2, 6, 0, 2}, {3, 1, 5, 3},
  };
  for (const auto& c : cases) {
    slider_.SetRange(c.minimum, c.maximum);
    slider_.SetPosition(c.set);
    EXPECT_EQ(slider_.Position(), c.position) << c.minimum << ".." << c.maximum << " " << c.set;
  }
  EXPECT_EQ(slider_.Minimum(), 3);
  EXPECT_EQ(slider_.Maximum(), 3);

  slider_.SetRange(0, 4);
  slider_.SetPosition(4);
  slider_.SetRange(0, 2);
  EXPECT_EQ(slider_.Position(), 2);
  EXPECT_TRUE(moved.isEmpty());

  // A wider range reaches further with the keys.
  slider_.SetRange(0, 9);
  // In 0..9, End goes to 9 and, as a user's move, is the first emission the spy records.
  QTest::keyClick(&slider_, Qt::Key_End);
  EXPECT_EQ(Signalled(moved), std::vector<int>{9});

  // The widest range: no step, click or wheel turn runs past either end.
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  // The span of the whole int range is 2^32 - 1, more than an int holds. The press at x 204, past
  // the right end at 192, must reach the highest value, and Right and the wheel must not move past
  // it; likewise at the lowest after the press at -1.
  slider_.SetRange(kLowest, kHighest);
  Press(slider_, At(kWidth));
  QTest::keyClick(&slider_, Qt::Key_Right);
  Wheel(slider_, 240);
  EXPECT_EQ(slider_.Position(), kHighest);
  Press(slider_, At(-1));
  QTest::keyClick(&slider_, Qt::Key_Left);
  Wheel(slider_, -240);
  EXPECT_EQ(slider_.Position(), kLowest);
  Press(slider_, At(kSkinStep[2]));
  // Step 2 is half way through the range, near zero; the tolerance of 2^24 (16,777,216) accepts
  // the middle whichever way the computation rounds.
  EXPECT_NEAR(slider_.Position(), 0, 1 << 24);
  // Only the four moves signal: End's 9, the two end presses and the middle press. The key and
  // wheel inputs at either end emit nothing.
  EXPECT_EQ(Signalled(moved), (std::vector<int>{9, kHighest, kLowest, slider_.Position()}));
}

TEST_F(PictureSliderTest, ADisabledSliderTakesNoInputAndLooksFaded) {
  slider_.SetTrackPicture(Solid(kWidth, kHeight, Qt::red));
  // Opacity before disabling, read at (100, 14) inside the opaque red track, so the later check
  // compares against full alpha.
  const int enabled_alpha = qAlpha(Painted(slider_).pixel(100, 14));
  slider_.setEnabled(false);
  QSignalSpy moved(&slider_, &PictureSlider::PositionChanged);
  QTest::keyClick(&slider_, Qt::Key_End);
  Wheel(slider_, 120);
  QTest::mouseClick(&slider_, Qt::LeftButton, Qt::NoModifier, At(kSkinStep[3]));
  EXPECT_EQ(slider_.Position(), 0);
  EXPECT_TRUE(moved.isEmpty());
  EXPECT_EQ(enabled_alpha, 255);
  EXPECT_LT(qAlpha(Painted(slider_).pixel(100, 14)), 128);
}

TEST_F(PictureSliderTest, DrawsTheTrackAsGivenAndTheThumbAtThePosition) {
  // A track picture smaller than the slider, stretched over it or centred in it.
  slider_.SetTrackPicture(Solid(100, 10, Qt::red), PictureSlider::TrackFit::kStretch);
  QImage drawn = Painted(slider_);
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(kWidth - 1, kHeight - 1), qRgb(255, 0, 0));

  // Centred, the 100 by 10 picture starts at ((204 - 100) / 2, (28 - 10) / 2) = (52, 9) and ends
  // at (151, 18), so the pixels just outside those corners stay transparent.
  slider_.SetTrackPicture(Solid(100, 10, Qt::green), PictureSlider::TrackFit::kCentre);
  drawn = Painted(slider_);
  EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
  EXPECT_EQ(drawn.pixel(kWidth / 2, kHeight / 2), qRgb(0, 255, 0));
  EXPECT_EQ(drawn.pixel(52, 9), qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(drawn.pixel(51, 9)), 0);
  EXPECT_EQ(drawn.pixel(151, 18), qRgb(0, 255, 0));
  EXPECT_EQ(qAlpha(drawn.pixel(152, 18)), 0);

  // The owner's replacement is what the next paint shows.
  slider_.SetTrackPicture(Solid(kWidth, kHeight, Qt::red));
  slider_.SetThumbPicture(Solid(8, 8, Qt::blue));
  for (int position = 0; position <= 4; ++position) {
    SCOPED_TRACE(position);
    slider_.SetPosition(position);
    drawn = Painted(slider_);
    for (int step = 0; step <= 4; ++step) {
      const QRgb expected = step == position ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
      EXPECT_EQ(drawn.pixel(kSkinStep[step], kHeight / 2), expected) << step;
    }
    // The thumb's half width keeps it inside the slider at either end.
    EXPECT_EQ(drawn.pixel(kSkinStep[0] - 10, kHeight / 2), qRgb(255, 0, 0));
  }
}

TEST_F(PictureSliderTest, AssistiveTechnologySeesASliderWithItsValue) {
  slider_.setAccessibleName(QStringLiteral("Brightness"));
  slider_.SetPosition(2);
  EXPECT_EQ(slider_.focusPolicy(), Qt::StrongFocus);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&slider_);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Slider);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Brightness");
  EXPECT_EQ(accessible->text(QAccessible::Value), "2");
  QAccessibleValueInterface* value = accessible->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 2);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 4);

  // Setting the value through it is the user's move.
  QSignalSpy moved(&slider_, &PictureSlider::PositionChanged);
  // 9 is beyond the range 0..4 and is clamped to 4; unlike the owner's SetPosition, this path
  // emits PositionChanged.
  value->setCurrentValue(9);
  EXPECT_EQ(slider_.Position(), 4);
  EXPECT_EQ(Signalled(moved), std::vector<int>{4});
}

}  // namespace
}  // namespace tarvik::widgets
