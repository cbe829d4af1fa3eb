// The profile dialog offscreen over the built default skin, driven through its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "profile_list_fixture.h"
#include "profiles/profile_dialog.h"
#include "profiles/profile_file.h"
#include "skin/png_button.h"
#include "widgets/check_list.h"

namespace tarvik::profiles::testing {
namespace {

using namespace Qt::StringLiterals;
using Requests = std::vector<std::string>;

// argc and argv are static because QApplication keeps referring to them while it lives. One
// application serves all tests and is never deleted. Quitting on the last closed window is off, so
// closing a dialog does not end it.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "profile_dialog_test";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) {
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
}

class ProfileDialogTest : public ProfileListFixture {
 protected:
  // The application is made before the fixture's own SetUp runs.
  void SetUp() override {
    EnsureApplication();
    ProfileListFixture::SetUp();
  }

  // Builds the dialog's context from the list fixture's context. The keyboard's profile is read
  // from device_profile_ at each call, so a test can change it between openings; help only counts
  // how often it opens.
  CTarvik_DlgProfile::Context DialogContext() {
    const ProfileList::Context list = ListContext();
    return {QStringLiteral(TARVIK_SKINS_DIR "/Profile.ini"),
            QStringLiteral(TARVIK_SKINS_DIR),
            list.data_folder,
            list.prompter,
            list.chooser,
            list.settings,
            [this] { return device_profile_; },
            list.select_profile,
            list.reload,
            list.update_scene_button,
            [this] { ++help_opened_; }};
  }

  // The dialog and its finished spy are made once per test and then reused, so a later Open shows
  // the same dialog again and the spy keeps counting across openings. A failed Open reports its
  // StartError.
  CTarvik_DlgProfile& Open() {
    if (dialog_ == nullptr) {
      dialog_ = CTarvik_DlgProfile::Create(DialogContext(), nullptr);
      finished_ = std::make_unique<QSignalSpy>(dialog_.get(), &QDialog::finished);
    }
    EXPECT_TRUE(dialog_->Open()) << dialog_->StartError().toStdString();
    return *dialog_;
  }

  // Controls are found by object name, which is their skin key.
  widgets::CheckList* List() const {
    return dialog_->findChild<widgets::CheckList*>(u"PROGRAM_LIST"_s);
  }
  skin::CPngButton* Button(const char* key) const {
    return dialog_->findChild<skin::CPngButton*>(QString::fromLatin1(key));
  }
  void Click(const char* key) const {
    // Fails the test instead of clicking a button that is hidden or disabled.
    skin::CPngButton* button = Button(key);
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool ApplyEnabled() const { return Button("CONTROL2_APPLY")->isEnabled(); }

  // The user presses Space on a row, as on its check box.
  void ToggleCheck(int row) const {
    // Column 1 is made current so the Space key acts on that row.
    List()->setCurrentCell(row, 1);
    QTest::keyClick(List(), Qt::Key_Space);
  }
  void ClickRow(int row) const {
    widgets::CheckList* list = List();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport, at the centre
    // of the row's column 1 cell.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, 1)).center());
  }

  // 1 puts the check on row 1 at opening; -1 stands for a keyboard profile that cannot be read,
  // and then no row is checked.
  int device_profile_ = 1;
  int help_opened_ = 0;
  std::unique_ptr<CTarvik_DlgProfile> dialog_;
  std::unique_ptr<QSignalSpy> finished_;
};

TEST_F(ProfileDialogTest, OpensWithTheWorkingFilesAndTheKeyboardsProfileChecked) {
  CTarvik_DlgProfile& dialog = Open();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(dialog.IsOpen());
  for (const char* key :
       {"CONTROL_OK", "CONTROL_CANCEL", "FUNC_ADD", "FUNC_LOAD", "FUNC_DELETE", "CONTROL2_APPLY"}) {
    EXPECT_NE(Button(key), nullptr) << key;
  }
  widgets::CheckList* list = List();
  ASSERT_NE(list, nullptr);
  // The geometry and header texts come from the built default skin.
  EXPECT_EQ(list->geometry(), QRect(20, 62, 520, 232));
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), u"Active");
  EXPECT_EQ(list->horizontalHeaderItem(2)->text(), u"Path");
  // The fixture's data folder gives three rows, each $Profile0 in that folder.
  ASSERT_EQ(list->RowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(list->Text(row, 1), u"$Profile0");
    EXPECT_EQ(list->Text(row, 2), data_folder_ + u'/');
  }
  EXPECT_EQ(list->CheckedRow(), 1);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_FALSE(dialog.HasUnappliedChanges());
}

TEST_F(ProfileDialogTest, CheckingARowOffersApplyAndCancelLeavesTheKeyboardAlone) {
  CTarvik_DlgProfile& dialog = Open();
  // Checking another row only marks a change; no request goes out until Apply or OK.
  ToggleCheck(2);
  EXPECT_EQ(List()->CheckedRow(), 2);
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(dialog.HasUnappliedChanges());

  Click("CONTROL_CANCEL");
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.HasUnappliedChanges());
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(Setting(0), u"<none>");
}

TEST_F(ProfileDialogTest, AnAddedFileIsListedButCannotBeActivatedAndApplyRecordsIt) {
  Open();
  // The chooser answers without an extension; the recorded path gains .tvk.
  chooser_.answers = {DataFile(u"Work"_s)};
  Click("FUNC_ADD");
  widgets::CheckList* list = List();
  ASSERT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->Text(3, 1), u"Work");
  EXPECT_EQ(list->SelectedRow(), 3);
  EXPECT_TRUE(ApplyEnabled());

  // Row 3 is an added file with no onboard profile, so the check stays on row 1 and the row's
  // tooltip says why.
  ToggleCheck(3);
  EXPECT_EQ(list->CheckedRow(), 1);
  EXPECT_EQ(list->item(3, 0)->toolTip(), text::Text("PROFILE_NO_ONBOARD"));

  Click("CONTROL2_APPLY");
  // Setting 0 reads 4 here, with four rows, and 3 in the OK test, with three; setting 4 holds the
  // added file's path.
  EXPECT_EQ(Setting(0), u"4");
  EXPECT_EQ(Setting(4), DataFile(u"Work.tvk"_s));
  // Apply asks, in this order, to select the checked profile, reload and update the scene button,
  // and it leaves the dialog open.
  EXPECT_EQ(requests_, (Requests{"select 1", "reload", "scene button"}));
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(ProfileDialogTest, DeleteTakesTheSelectedRowOnly) {
  Open();
  // With no row selected, Delete does nothing and Apply stays off.
  Click("FUNC_DELETE");
  EXPECT_EQ(List()->RowCount(), 3);
  EXPECT_FALSE(ApplyEnabled());

  ClickRow(0);
  Click("FUNC_DELETE");
  ASSERT_EQ(List()->RowCount(), 2);
  // The check mark stays with its row, now in position 0.
  EXPECT_EQ(List()->CheckedRow(), 0);
  EXPECT_TRUE(ApplyEnabled());
}

TEST_F(ProfileDialogTest, ABadFileIsNotListedAndTheMessageSaysWhy) {
  Open();
  // Written directly, so it is shorter than any profile file.
  const QString bad = folder_.filePath(u"Bad.tvk"_s);
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a profile");
  }
  chooser_.answers = {bad};
  Click("FUNC_LOAD");
  EXPECT_EQ(List()->RowCount(), 3);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  // The refused file adds no row, and the one message gives the reason.
  EXPECT_TRUE(prompter_.messages[0].contains(u"too short")) << prompter_.messages[0].toStdString();
  EXPECT_FALSE(ApplyEnabled());
}

TEST_F(ProfileDialogTest, OkAppliesThenCloses) {
  Open();
  // OK sends the same requests as Apply, then finishes the dialog as Accepted.
  ToggleCheck(0);
  Click("CONTROL_OK");
  EXPECT_EQ(requests_, (Requests{"select 0", "reload", "scene button"}));
  EXPECT_EQ(Setting(0), u"3");
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Accepted);
}

TEST_F(ProfileDialogTest, OnlyItsButtonsTheWindowManagerAndRejectCloseIt) {
  CTarvik_DlgProfile& dialog = Open();
  // Return, Enter and Escape, on the dialog or on the list, never close it.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(&dialog, key);
    QTest::keyClick(List(), key);
  }
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(finished_->count(), 0);
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(help_opened_, 1);

  // Added rows are gone at the next opening: every opening starts from the keyboard.
  chooser_.answers = {DataFile(u"Work"_s)};
  Click("FUNC_ADD");
  // The window manager's close finishes the dialog as Rejected.
  ASSERT_TRUE(dialog.close());
  ASSERT_EQ(finished_->count(), 1);
  EXPECT_EQ(finished_->at(0).at(0).toInt(), QDialog::Rejected);

  // The reopening rebuilds the rows from the data folder and the keyboard, this time with no
  // profile known.
  device_profile_ = -1;
  Open();
  EXPECT_EQ(List()->RowCount(), 3);
  EXPECT_EQ(List()->CheckedRow(), -1);
  ToggleCheck(0);
  // The keyboard goes away: the main window closes the dialog as Cancel does.
  dialog.reject();
  EXPECT_EQ(finished_->count(), 2);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_TRUE(requests_.empty());
}

TEST_F(ProfileDialogTest, ASwitchMovesTheCheckMarkAndWithdrawsApply) {
  CTarvik_DlgProfile& dialog = Open();
  ToggleCheck(2);
  // A switch made elsewhere moves the check mark to the switched row and drops the unapplied
  // change.
  dialog.MarkSwitched(0);
  EXPECT_EQ(List()->CheckedRow(), 0);
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_FALSE(dialog.HasUnappliedChanges());
}

TEST_F(ProfileDialogTest, ASkinThatCannotBeReadStopsTheOpening) {
  CTarvik_DlgProfile::Context context = DialogContext();
  // A layout file that does not exist: Create still returns a dialog, but Open fails and its error
  // names the file.
  context.layout_file = folder_.filePath(u"missing/Profile.ini"_s);
  auto dialog = CTarvik_DlgProfile::Create(context, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->Open());
  EXPECT_TRUE(dialog->StartError().contains(context.layout_file));
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_FALSE(dialog->isVisible());

  context = DialogContext();
  // Without a reload callback the context is refused, and Create returns null.
  context.reload = nullptr;
  EXPECT_EQ(CTarvik_DlgProfile::Create(context, nullptr), nullptr);
}

}  // namespace
}  // namespace tarvik::profiles::testing
