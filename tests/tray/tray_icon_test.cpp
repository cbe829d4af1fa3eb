// The notification-area icon object: its picture, tip, context menu and clicks. The offscreen
// platform has no notification area; the icon keeps its state all the same.
#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <thread>

#include "tray/tray_icon.h"
#include "tray_test_support.h"

namespace tarvik::tray {
namespace {

using testing::LanguageFile;
using testing::WaitUntil;

// Three solid 16×16 pictures (gray, green, red) are built once per test and given to each icon
// through pictures_.
class TrayIcon : public testing::TrayTest {
 protected:
  TrayIcon() {
    pictures_ = {QIcon(QPixmap::fromImage(skin::testing::SolidPicture(16, 16, Qt::gray))),
                 QIcon(QPixmap::fromImage(skin::testing::SolidPicture(16, 16, Qt::green))),
                 QIcon(QPixmap::fromImage(skin::testing::SolidPicture(16, 16, Qt::red)))};
  }
  // Which of the three pictures the icon shows.
  int Shown(const CTrayIcon& icon) const {
    // Finds the shown picture by comparing QIcon cache keys with the stored pictures for 128, 141
    // and 142. It returns 0 when none matches, as for a null icon.
    for (const int id : {128, 141, 142}) {
      if (icon.Icon().cacheKey() == pictures_.Find(id)->cacheKey()) return id;
    }
    return 0;
  }
  TrayPictures pictures_;
};

TEST_F(TrayIcon, ShowsTheCurrentPictureAndTheTip) {
  CTrayIcon icon(pictures_, WriteLanguage(LanguageFile("1")));
  // A new icon starts on 128 before it is added.
  EXPECT_EQ(Shown(icon), 128);
  // A picture set before the icon is added is the one it comes up with.
  icon.SetIconPicture(141);
  icon.AddIcon(QStringLiteral("Tarvik"));
  EXPECT_TRUE(icon.IsShown());
  EXPECT_EQ(icon.Tip(), "Tarvik");
  EXPECT_EQ(icon.current_picture(), 141);
  EXPECT_EQ(Shown(icon), 141);

  // The macro state shows 142 whatever id is passed. While in that state, SetIconPicture(5) leaves
  // 142 in place. Going back to normal with 128 shows 128.
  icon.ShowStatePicture(kStateMacro, std::nullopt);
  EXPECT_EQ(Shown(icon), 142);
  icon.SetIconPicture(5);
  EXPECT_EQ(Shown(icon), 142);
  icon.ShowStatePicture(kStateNormal, 128);
  EXPECT_EQ(Shown(icon), 128);

  icon.RemoveIcon();
  EXPECT_FALSE(icon.IsShown());
}

// TipText keeps at most 127 UTF-16 units and never keeps half a surrogate pair. With 126 'a' the
// clef would need units 127 and 128, so it is dropped. With 125 'a' the clef ends exactly at unit
// 127 and stays.
TEST_F(TrayIcon, TipIsCutTo127UnitsWithoutSplittingACharacter) {
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // two UTF-16 units
  const struct {
    QString tip;
    QString shown;
  } cases[] = {
      {QString(127, u'a'), QString(127, u'a')},
      {QString(200, u'a'), QString(127, u'a')},
      {QString(126, u'a') + clef + u'b', QString(126, u'a')},
      {QString(125, u'a') + clef + u'b', QString(125, u'a') + clef},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TipText(c.tip), c.shown);
}

// Calls made from the worker thread are queued rather than applied at once, so after join the icon
// still shows 128. Once the queue drains, the last normal state brings back the remembered 141,
// which holds only if the four calls kept their order.
TEST_F(TrayIcon, PictureChangesFromAnotherThreadArriveInOrder) {
  CTrayIcon icon(pictures_, WriteLanguage(LanguageFile("1")));
  icon.AddIcon(QStringLiteral("Tarvik"));
  std::thread worker([&] {
    icon.SetIconPicture(141);
    icon.ShowStatePicture(kStateNormal, 141);
    icon.ShowStatePicture(kStateMacro, std::nullopt);
    icon.ShowStatePicture(kStateNormal, std::nullopt);
  });
  worker.join();
  EXPECT_EQ(icon.current_picture(), 128);  // queued, not yet applied
  ASSERT_TRUE(WaitUntil([&] { return icon.current_picture() == 141; }));
  EXPECT_EQ(Shown(icon), 141);
}

// Trigger sends 32771. The double click right after it sends nothing, and the Context reason sends
// nothing either. The third menu item sends 32774, which makes exactly two commands.
TEST_F(TrayIcon, ClicksAndTheContextMenuSendCommands) {
  CTrayIcon icon(pictures_, WriteLanguage(LanguageFile("1")));
  QSignalSpy commands(&icon, &CTrayIcon::Command);
  icon.Activate(QSystemTrayIcon::Trigger);
  icon.Activate(QSystemTrayIcon::DoubleClick);
  icon.Activate(QSystemTrayIcon::Context);
  QMenu* menu = icon.ContextMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->defaultAction(), menu->actions().at(0));
  menu->actions().at(2)->trigger();
  ASSERT_TRUE(WaitUntil([&] { return commands.size() == 2; }));
  EXPECT_EQ(commands.at(0).at(0).toInt(), 32771);
  EXPECT_EQ(commands.at(1).at(0).toInt(), 32774);
}

TEST_F(TrayIcon, MissingPicturesAndLanguageFileStillGiveAWorkingIcon) {
  // Both the skin folder and the language file are missing. The icon still tracks states and
  // reaches 142, its picture is null, and each menu caption is one space.
  CTrayIcon icon(LoadTrayPictures(folder_.File("nowhere")), folder_.File("nowhere/language.ini"));
  icon.AddIcon(QString());
  icon.ShowStatePicture(kStateNormal, 141);
  icon.ShowStatePicture(kStateMacro, std::nullopt);
  EXPECT_EQ(icon.current_picture(), 142);
  EXPECT_TRUE(icon.Icon().isNull());
  for (const QAction* action : icon.ContextMenu()->actions())
    EXPECT_EQ(action->text(), " ");
}

}  // namespace
}  // namespace tarvik::tray
