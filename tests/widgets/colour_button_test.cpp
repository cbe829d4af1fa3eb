// The colour button: a chosen colour is shown and signalled, a cancelled choice changes
// nothing; the owner's colour is shown without a signal; the accessible name says the colour.
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "skin_test_support.h"
#include "widget_test_support.h"
#include "widgets/colour_button.h"

namespace tarvik::widgets {
namespace {

class ColourButtonTest : public skin::testing::ApplicationTest {
 protected:
  // Starts a 60×28 button at #123456. The chooser is replaced in the tests, so no real colour
  // dialog opens.
  ColourButtonTest() {
    button_.resize(60, 28);
    button_.SetColour(QColor(0x12, 0x34, 0x56));
  }
  // Answers the next questions with the answer and counts them.
  void Answer(std::optional<QColor> answer) {
    // Records how often the chooser was asked, with which colour and which parent, then returns
    // the fixed answer.
    button_.SetChooser([this, answer](const QColor& current, QWidget* parent) {
      ++asked_;
      asked_with_ = current;
      asked_parent_ = parent;
      return answer;
    });
  }

  ColourButton button_;
  int asked_ = 0;
  QColor asked_with_;
  QWidget* asked_parent_ = nullptr;
};

// A valid answer is shown and signalled even when it equals the current colour. Cancel (nullopt)
// and an invalid QColor leave the colour as it was and signal nothing.
TEST_F(ColourButtonTest, AChosenColourIsShownAndSignalledACancelledOneChangesNothing) {
  const struct {
    const char* name;
    std::optional<QColor> answer;
    bool chosen;
  } cases[] = {
      {"a new colour", QColor(0xff, 0x80, 0x00), true},
      {"the same colour again", QColor(0x12, 0x34, 0x56), true},
      {"cancel", std::nullopt, false},
      {"an invalid colour", QColor(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // By mouse and by the space key.
    for (const bool by_key : {false, true}) {
      // Resets the colour, the answer and the count before each press so that nothing carries over
      // between cases.
      button_.SetColour(QColor(0x12, 0x34, 0x56));
      Answer(c.answer);
      asked_ = 0;
      QSignalSpy chosen(&button_, &ColourButton::ColourChosen);
      if (by_key) {
        QTest::keyClick(&button_, Qt::Key_Space);
      } else {
        QTest::mouseClick(&button_, Qt::LeftButton);
      }
      EXPECT_EQ(asked_, 1);
      // The chooser is given the current colour and the button itself as parent.
      EXPECT_EQ(asked_with_, QColor(0x12, 0x34, 0x56));
      EXPECT_EQ(asked_parent_, &button_);
      const QColor shown = c.chosen ? *c.answer : QColor(0x12, 0x34, 0x56);
      EXPECT_EQ(button_.Colour(), shown);
      // The accessible name follows the shown colour in its #rrggbb form.
      EXPECT_EQ(button_.accessibleName(), shown.name());
      ASSERT_EQ(chosen.size(), c.chosen ? 1 : 0);
      if (c.chosen) {
        EXPECT_EQ(chosen.at(0).at(0).value<QColor>(), shown);
      }
    }
  }
}

TEST_F(ColourButtonTest, TheOwnersColourIsShownWithoutASignal) {
  QSignalSpy chosen(&button_, &ColourButton::ColourChosen);
  button_.SetColour(QColor(255, 0, 0));
  EXPECT_EQ(button_.Colour(), QColor(255, 0, 0));
  EXPECT_EQ(button_.accessibleName(), "#ff0000");
  // Painted renders the button; pixel (30, 14), near the middle of 60×28, carries the colour.
  EXPECT_EQ(testing::Painted(button_).pixel(30, 14), qRgb(255, 0, 0));

  // A colour given in HSV is named by its RGB form, #00ff00. An invalid colour is ignored and
  // green stays.
  button_.SetColour(QColor::fromHsv(120, 255, 255));
  EXPECT_EQ(button_.accessibleName(), "#00ff00");
  button_.SetColour(QColor());
  EXPECT_EQ(button_.Colour(), QColor(0, 255, 0));
  EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ColourButtonTest, ADisabledButtonAsksNothing) {
  Answer(QColor(Qt::white));
  button_.setEnabled(false);
  QSignalSpy chosen(&button_, &ColourButton::ColourChosen);
  // Neither a click nor the space key on a disabled button reaches the chooser.
  QTest::mouseClick(&button_, Qt::LeftButton);
  QTest::keyClick(&button_, Qt::Key_Space);
  EXPECT_EQ(asked_, 0);
  EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ColourButtonTest, AButtonDeletedWhileTheUserChoosesSignalsNothing) {
  // The owner's window may close while the colour dialog is open.
  QPointer<ColourButton> button = new ColourButton;
  QSignalSpy chosen(button.data(), &ColourButton::ColourChosen);
  button->SetChooser([&button](const QColor&, QWidget*) {
    delete button.data();
    return std::optional<QColor>(Qt::white);
  });
  button->click();
  EXPECT_TRUE(button.isNull());
  EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
}  // namespace tarvik::widgets
