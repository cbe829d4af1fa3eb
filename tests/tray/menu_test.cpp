// The notification-area menu and the main menu: items, captions by language section, the
// default item, and the commands they send.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "tray/main_menu.h"
#include "tray/tray_menu.h"
#include "tray_test_support.h"

namespace tarvik::tray {
namespace {

using testing::LanguageFile;
using testing::LanguageFileWithout;
using testing::WaitUntil;

// One menu entry as the tests compare it: the action's object name, its caption and the integer in
// its data. Defaulted equality lets whole menus be compared with EXPECT_EQ. PrintTo makes a failed
// comparison show the name, the quoted caption and the command.
struct Item {
  QString name;
  QString caption;
  int command;
  friend bool operator==(const Item&, const Item&) = default;
  friend void PrintTo(const Item& item, std::ostream* out) {
    *out << item.name.toStdString() << " '" << item.caption.toStdString() << "' " << item.command;
  }
};

// Collects the menu's actions in display order. An action whose data is not an integer gives 0
// through toInt.
std::vector<Item> Items(const QMenu& menu) {
  std::vector<Item> items;
  for (const QAction* action : menu.actions())
    items.push_back({action->objectName(), action->text(), action->data().toInt()});
  return items;
}

// Builds either menu from a language file and records each command the menus send in commands_, in
// the order the commands arrive.
class Menus : public testing::TrayTest {
 protected:
  // The recording callback is passed together with receiver_, which lives as long as the fixture.
  std::unique_ptr<QMenu> TrayMenu(const QString& language_file) {
    return BuildTrayMenu(language_file, &receiver_, [this](int id) { commands_.push_back(id); });
  }
  // The main menu is built with no owner (nullptr) and wrapped so that the test owns it.
  std::unique_ptr<QMenu> MainMenu(const QString& language_file) {
    return std::unique_ptr<QMenu>(
        BuildMainMenu(nullptr, language_file, [this](int id) { commands_.push_back(id); }));
  }

  QObject receiver_;
  std::vector<int> commands_;
};

// Both cases write the same keys. Only LANGUAGE/language picks whose captions appear, while object
// names and commands stay the same. MENU_3 and MENU_22 share 32773, but the two Exit items send
// different commands (32774 and 32779).
TEST_F(Menus, ItemsInOrderWithTheCaptionsOfTheLanguageSection) {
  const struct {
    QByteArray language;
    std::vector<Item> tray;
    std::vector<Item> main;
  } cases[] = {
      {"1",
       {{"MENU_11", "&Open", 32771}, {"MENU_22", "&About", 32773}, {"MENU_33", "E&xit", 32774}},
       {{"MENU_1", "&Import...", 32776},
        {"MENU_2", "&Export...", 32777},
        {"MENU_3", "&About", 32773},
        {"MENU_4", "E&xit", 32779}}},
      {"2",
       {{"MENU_11", "打开(&O)", 32771},
        {"MENU_22", "关于(&A)", 32773},
        {"MENU_33", "退出(&X)", 32774}},
       {{"MENU_1", "导入(&I)...", 32776},
        {"MENU_2", "导出(&E)...", 32777},
        {"MENU_3", "关于(&A)", 32773},
        {"MENU_4", "退出(&X)", 32779}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language.toStdString());
    // Each pass overwrites the same language.ini, so each case reads fresh contents.
    const QString file = WriteLanguage(LanguageFile(c.language));
    EXPECT_EQ(Items(*TrayMenu(file)), c.tray);
    EXPECT_EQ(Items(*MainMenu(file)), c.main);
  }
}

// A key missing from the chosen section gives a caption of one space rather than an empty text.
// The item keeps its place and its command.
TEST_F(Menus, MissingKeysAndAMissingFileGiveBlankItems) {
  const QString file = WriteLanguage(LanguageFileWithout("1", {"MENU_22", "MENU_3"}));
  EXPECT_EQ(Items(*TrayMenu(file)), (std::vector<Item>{{"MENU_11", "&Open", 32771},
                                                       {"MENU_22", " ", 32773},
                                                       {"MENU_33", "E&xit", 32774}}));
  EXPECT_EQ(Items(*MainMenu(file)), (std::vector<Item>{{"MENU_1", "&Import...", 32776},
                                                       {"MENU_2", "&Export...", 32777},
                                                       {"MENU_3", " ", 32773},
                                                       {"MENU_4", "E&xit", 32779}}));

  // The folder does not exist, so nothing can be read. Every tray caption falls back to one space,
  // and the main menu still has its four items.
  const QString nowhere = folder_.File("no-such-folder/language.ini");
  EXPECT_EQ(Items(*TrayMenu(nowhere)),
            (std::vector<Item>{
                {"MENU_11", " ", 32771}, {"MENU_22", " ", 32773}, {"MENU_33", " ", 32774}}));
  EXPECT_EQ(Items(*MainMenu(nowhere)).size(), 4u);
}

// Only the tray menu has a default action, its first item. The main menu has none.
TEST_F(Menus, OpenIsTheTrayMenusDefaultItem) {
  const auto menu = TrayMenu(WriteLanguage(LanguageFile("1")));
  ASSERT_NE(menu->defaultAction(), nullptr);
  EXPECT_EQ(menu->defaultAction()->objectName(), "MENU_11");
  EXPECT_EQ(MainMenu(WriteLanguage(LanguageFile("1")))->defaultAction(), nullptr);
}

TEST_F(Menus, AChosenItemSendsItsCommandOnceTheMenuIsDone) {
  const QString file = WriteLanguage(LanguageFile("1"));
  const auto tray = TrayMenu(file);
  const auto main = MainMenu(file);
  // Triggers all seven actions directly: the three tray items, then the four main items.
  for (QMenu* menu : {tray.get(), main.get()}) {
    for (QAction* action : menu->actions())
      action->trigger();
  }
  // Queued: the menu's own handling ends before any command runs.
  EXPECT_TRUE(commands_.empty());
  // The commands arrive later through the event loop in trigger order, so commands_ holds the tray
  // commands 32771, 32773 and 32774, then the main commands 32776, 32777, 32773 and 32779.
  ASSERT_TRUE(WaitUntil([&] { return commands_.size() == 7; }));
  EXPECT_EQ(commands_, (std::vector<int>{32771, 32773, 32774, 32776, 32777, 32773, 32779}));
}

TEST_F(Menus, TrayMenuReadsTheFileAgainEveryTimeItShows) {
  // With language "0" the captions come from the second section, as the next check shows. The file
  // is then rewritten to "1" without MENU_33.
  const QString file = WriteLanguage(LanguageFile("0"));
  const auto menu = TrayMenu(file);
  EXPECT_EQ(menu->actions().at(0)->text(), "打开(&O)");
  WriteLanguage(LanguageFileWithout("1", {"MENU_33"}));
  // Showing the menu is what rereads the file, so the new captions are checked only once the menu
  // is visible.
  menu->popup(QPoint(20, 20));
  ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
  EXPECT_EQ(Items(*menu), (std::vector<Item>{{"MENU_11", "&Open", 32771},
                                             {"MENU_22", "&About", 32773},
                                             {"MENU_33", " ", 32774}}));
  // Hides the popup so that it does not stay up after the test.
  menu->hide();
}

// ShowMainMenu makes a menu named MAIN_MENU under owner and shows it at the point. After a click
// it sends the item's command and deletes the menu. The QPointer turns null once the menu is gone.
TEST_F(Menus, ShowMainMenuDeliversTheClickedCommandAndDeletesItself) {
  QWidget owner;
  ShowMainMenu(&owner, QPoint(30, 30), WriteLanguage(LanguageFile("1")),
               [this](int id) { commands_.push_back(id); });
  QPointer<QMenu> menu = owner.findChild<QMenu*>("MAIN_MENU");
  ASSERT_TRUE(menu);
  ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
  QAction* exporting = menu->findChild<QAction*>("MENU_2");
  ASSERT_NE(exporting, nullptr);
  // Clicks the centre of MENU_2, the Export item, whose command is 32777.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(exporting).center());
  ASSERT_TRUE(WaitUntil([&] { return commands_.size() == 1 && menu.isNull(); }));
  EXPECT_EQ(commands_, std::vector<int>{32777});
}

// MENU_4 (index 3) is triggered while the owner exists. The owner is then destroyed before the
// queued command can run.
TEST_F(Menus, ACommandForAnOwnerThatIsGoneIsDropped) {
  auto owner = std::make_unique<QWidget>();
  QMenu* menu = BuildMainMenu(owner.get(), WriteLanguage(LanguageFile("1")),
                              [this](int id) { commands_.push_back(id); });
  menu->actions().at(3)->trigger();
  owner.reset();  // the exit command's owner went away before the queue ran
  // A queued call posted after the owner's deletion serves as a marker. Events posted earlier are
  // delivered first, so once the marker has run, the empty commands_ shows the command was
  // dropped.
  QObject witness;
  bool later = false;
  QMetaObject::invokeMethod(
      &witness, [&] { later = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(WaitUntil([&] { return later; }));
  EXPECT_TRUE(commands_.empty());
}

}  // namespace
}  // namespace tarvik::tray
