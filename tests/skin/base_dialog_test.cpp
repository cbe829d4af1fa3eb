// The skinned dialog: size and shape from its SCREEN pictures, painting, dragging, and the
// pictures' lifetime from start to OK or Cancel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "skin/base_dialog.h"
#include "skin/outline_region.h"
#include "skin_test_support.h"

namespace tarvik::skin {
namespace {

using testing::SkinFolder;

// Counts OnInitDialog calls and still runs the base version, so the skin is loaded on each start.
class CountingDialog : public CBaseDialog {
 public:
  using CBaseDialog::CBaseDialog;
  int starts = 0;

 protected:
  bool OnInitDialog() override {
    ++starts;
    return CBaseDialog::OnInitDialog();
  }
};

class BaseDialog : public testing::ApplicationTest {
 protected:
  // All three pictures are 90x60, so the expected window size does not depend on which outline is
  // chosen.
  void SetUp() override {
    folder_.WritePicture("main.bmp", testing::CoordinatePicture(90, 60), "BMP");
    folder_.WritePicture("round.png", testing::RoundedShapePicture(90, 60, 4, 12), "PNG");
    folder_.WritePicture("white.png", testing::SolidPicture(90, 60, Qt::white), "PNG");
  }
  void WriteLayout(const QByteArray& screen) const {
    // BUTTONINFO is the same in every layout, so Layout() can be checked against CONTROL_OK
    // whatever SCREEN holds.
    folder_.Write("Main.ini", "[SCREEN]\n" + screen + "[BUTTONINFO]\nCONTROL_OK=5,6,7,8\n");
  }
  SkinFolder folder_;
};

TEST_F(BaseDialog, WindowTakesTheBackgroundsSizeAndTheOutlinesShape) {
  const struct {
    const char* name;
    QByteArray screen;
    // An empty QRegion means the window gets no shape.
    QRegion mask;
  } cases[] = {
      {"outline picture", "Main=main.bmp\nMask=round.png\n",
       OutlineRegion(testing::RoundedShapePicture(90, 60, 4, 12))},
      {"all-white outline leaves the window unshaped", "Main=main.bmp\nMask=white.png\n", {}},
      // The coordinate picture has no white pixel: the whole window.
      {"no Mask: the background is the outline", "Main=main.bmp\n", QRegion(0, 0, 90, 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLayout(c.screen);
    // The number 102 is passed as the template id, which TemplateId() returns later.
    CBaseDialog dialog(102, nullptr, folder_.File("Main.ini"), folder_.Path());
    // On failure ApplySkin returns false and SkinError holds the message, which is printed with
    // the failed assertion.
    ASSERT_TRUE(dialog.ApplySkin()) << dialog.SkinError().toStdString();
    EXPECT_EQ(dialog.size(), QSize(90, 60));
    // Equal minimum and maximum size means the user cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.mask(), c.mask);
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_EQ(dialog.Layout().String(u"BUTTONINFO", u"CONTROL_OK", {}), "5,6,7,8");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  }
}

// The coordinate picture holds qRgb(x, y, 0x80) at (x, y), so matching pixels at both corners and
// the centre show that it is drawn unscaled from the window's origin.
TEST_F(BaseDialog, PaintsTheBackground) {
  WriteLayout("Main=main.bmp\n");
  CBaseDialog dialog(102, nullptr, folder_.File("Main.ini"), folder_.Path());
  ASSERT_TRUE(dialog.ApplySkin()) << dialog.SkinError().toStdString();
  const QImage drawn = dialog.grab().toImage();
  for (const QPoint p : {QPoint(0, 0), QPoint(45, 30), QPoint(89, 59)})
    EXPECT_EQ(drawn.pixel(p), qRgb(p.x(), p.y(), 0x80));
}

TEST_F(BaseDialog, EachStartLoadsThePicturesAndOkOrCancelReleasesThem) {
  WriteLayout("Main=main.bmp\nMask=round.png\n");
  CountingDialog dialog(131, nullptr, folder_.File("Main.ini"), folder_.Path());
  EXPECT_FALSE(dialog.IsStarted());
  // Two rounds, one ending in OK and one in Cancel, so the count of 2 starts means one start per
  // round.
  for (const int result : {QDialog::Accepted, QDialog::Rejected}) {
    dialog.show();
    dialog.show();  // showing a started dialog again is no new start
    EXPECT_TRUE(dialog.IsStarted());
    EXPECT_FALSE(dialog.Background().isNull());
    EXPECT_FALSE(dialog.Outline().isNull());
    // done() closes the dialog and releases both pictures, so a later show must load them again.
    dialog.done(result);
    EXPECT_FALSE(dialog.IsStarted());
    EXPECT_TRUE(dialog.Background().isNull());
    EXPECT_TRUE(dialog.Outline().isNull());
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(dialog.starts, 2);
  EXPECT_EQ(dialog.TemplateId(), 131);
}

TEST_F(BaseDialog, DraggingTheClientAreaMovesTheWindow) {
  WriteLayout("Main=main.bmp\n");
  CBaseDialog dialog(102, nullptr, folder_.File("Main.ini"), folder_.Path());
  dialog.move(200, 100);
  dialog.show();
  const QPoint start = dialog.pos();
  const QPoint grab_at(30, 20);
  auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
    // The local position is the global point minus the window position, as a real event over the
    // window would give.
    QMouseEvent event(type, QPointF(global - dialog.pos()), QPointF(global), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &event);
  };
  send(QEvent::MouseButtonPress, start + grab_at, Qt::LeftButton);
  send(QEvent::MouseMove, start + grab_at + QPoint(25, -10), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, start + grab_at + QPoint(25, -10), Qt::NoButton);
  // The window follows the mouse by the same offset it was dragged, (25, -10).
  EXPECT_EQ(dialog.pos(), start + QPoint(25, -10));
  // Moving without the button held does nothing.
  send(QEvent::MouseMove, start + grab_at + QPoint(80, 80), Qt::NoButton);
  EXPECT_EQ(dialog.pos(), start + QPoint(25, -10));
  // Closes the shown dialog before it is destroyed.
  dialog.done(QDialog::Rejected);
}

}  // namespace
}  // namespace tarvik::skin
