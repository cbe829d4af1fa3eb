// The main window against the real device library and a private simulated keyboard: start and
// first attach, its messages, Apply on the keyboard worker, Flip, the keyboard filter and the
// exit path. Offscreen: the window's logic, not its looks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/main_ids.h"
#include "app/tarvik_dlg.h"
#include "assign/assignment_editor.h"
#include "assign/composite_dialog.h"
#include "device/device_session.h"
#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "lighting/preview/effect_preview.h"
#include "lighting/user_colour_files.h"
#include "platform/app_settings.h"
#include "platform/file_chooser.h"
#include "profiles/profile_dialog.h"
#include "profiles/profile_file.h"
#include "support/recording_prompter.h"
#include "support/sim_process.h"
#include "text/language_texts.h"
#include "tray/menu_commands.h"
#include "tray/tray_icon.h"
#include "window_test_application.h"

namespace tarvik::app {
namespace {

using testing::RecordingPrompter;
using testing::SimProcess;

// Lets the window's thread run until the condition holds; the limit only ends a hopeless
// wait.
bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 20000);
}

// Answers the file dialogs with the next path (none: cancelled).
class ScriptedChooser final : public platform::FileChooser {
 public:
  std::optional<QString> ChooseFileToOpen(const QString&) override { return Next(); }
  std::optional<QString> ChooseFileToSave(const QString&) override { return Next(); }
  std::vector<QString> answers;

 private:
  std::optional<QString> Next() {
    if (answers.empty()) return std::nullopt;
    const QString answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
  }
  void TearDown() override { window_.reset(); }

  void StartWindow(bool start_hidden = false) {
    auto_open_.store(start_hidden);
    CTarvikDlg::Options options;
    options.paths = platform::ComputePaths(QString::fromStdString(testing::BinaryFolder()),
                                           QDir::home().filePath(QStringLiteral("Documents")));
    options.settings_application = QStringLiteral("main_window_test");
    options.tray_available = true;
    options.prompter = &prompter_;
    options.chooser = &chooser_;
    window_ = std::make_unique<CTarvikDlg>(options, edit_, download_, auto_open_);
    ASSERT_TRUE(window_->Start()) << window_->StartError().toStdString();
  }

  device::DeviceSession& session() { return *window_->session(); }
  bool Attached() { return session().last_device_count() == 1; }
  // Frames sent to the keyboard, of one command ("04": its hex byte) or of any.
  std::size_t FramesSent(const std::string& command = {}) const {
    std::size_t n = 0;
    for (const std::string& line : sim_.TraceLines()) {
      // "> RR CC CC MM ...": report id, checksum, command.
      if (line.rfind("> ", 0) != 0) continue;
      n += command.empty() || line.compare(11, 2, command) == 0 ? 1 : 0;
    }
    return n;
  }
  // The keyboard work queued so far, and what it queued for the window, has run.
  void Settle() {
    window_->DrainKeyboardWork();
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitFor([this] { return !window_->busy(); }));
  }

  SimProcess sim_;
  RecordingPrompter prompter_;
  ScriptedChooser chooser_;
  assign::EditCopy edit_;
  assign::DownloadCopy download_;
  std::atomic<bool> auto_open_{false};
  std::unique_ptr<CTarvikDlg> window_;
};

TEST_F(MainWindowTest, FirstAttachOpensTheWindowOnce) {
  StartWindow();
  EXPECT_FALSE(window_->isVisible());
  ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
  EXPECT_TRUE(Attached());
  // The reload after the attach read the keyboard's tables into the working file.
  Settle();
  EXPECT_TRUE(QFileInfo::exists(QDir::home().filePath("Documents/Tarvik_Q7M/$Profile0")));
  EXPECT_FALSE(window_->modified());
  // The keyboard was there at the start: the scene button names its scene.
  EXPECT_EQ(window_->buttons().ById(kIdSceneButton)->text(), u"$Profile0");
  // Hidden, unplugged and plugged again: the window stays hidden.
  window_->OnCommand(kIdCancel);
  EXPECT_FALSE(window_->isVisible());
  ASSERT_EQ(sim_.Control("unplug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitFor([this] { return session().last_device_count() == 0; }));
  ASSERT_EQ(sim_.Control("plug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, StartHiddenStaysHiddenAndOpenShowsIt) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  EXPECT_FALSE(window_->isVisible());
  window_->HandleMessage(device::kMsgOpen, 0);  // another wParam: ignored
  EXPECT_FALSE(window_->isVisible());
  window_->HandleMessage(device::kMsgOpen, device::kTagOpen);
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(MainWindowTest, OpenWithoutAKeyboardSaysSoAndStaysHidden) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  ASSERT_EQ(sim_.Control("unplug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitFor([this] { return session().last_device_count() == 0; }));
  window_->OnCommand(tray::kCommandOpen);
  EXPECT_FALSE(window_->isVisible());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0], text::Text("MAIN_NO_DEVICE_PROMPT"));
}

TEST_F(MainWindowTest, ApplyWritesOnlyEditsAndAFailureKeepsItOffered) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();

  // Nothing to write: the busy picture shows and hides, the keyboard hears nothing.
  const std::size_t before = FramesSent();
  window_->OnCommand(kIdApply);
  EXPECT_TRUE(WaitFor([this] { return !window_->busy(); }));
  EXPECT_EQ(FramesSent(), before);

  // An edit: key B of the current profile sends A.
  const int profile = window_->current_profile();
  {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(profile, keys::KeyIndexOf(0x030), {assign::kKindKey, 0, 0x01E});
  }
  window_->SetModified(true);
  window_->OnCommand(kIdApply);
  EXPECT_TRUE(window_->busy());
  Settle();
  EXPECT_FALSE(window_->modified());
  EXPECT_NE(sim_.Dump("keytable" + std::to_string(profile)), sim_.Dump("layout"));

  // The keyboard refuses: the edit stays unsaved and Apply stays offered.
  window_->SetModified(true);
  ASSERT_EQ(sim_.Control("fault refuse ff 1000").rfind("ok", 0), 0u);
  window_->OnCommand(kIdApply);
  Settle();
  EXPECT_TRUE(window_->modified());
}

// The keyboard goes away in the middle of Apply: the program goes on, Apply stays offered and
// the working file is still a whole profile file.
TEST_F(MainWindowTest, UnplugDuringApplyKeepsApplyOfferedAndTheWorkingFileWhole) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(window_->current_profile(), keys::KeyIndexOf(0x030),
                                 {assign::kKindKey, 0, 0x01E});
  }
  window_->SetModified(true);
  ASSERT_EQ(sim_.Control("fault disconnect 3").rfind("ok", 0), 0u);
  window_->OnCommand(kIdApply);
  Settle();
  EXPECT_TRUE(window_->modified());
  const QString working = QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M/$Profile0"));
  EXPECT_EQ(profiles::CheckProfileFile(working, nullptr).result, profiles::kCheckValid);
  // Plugged back, Apply goes through.
  ASSERT_TRUE(WaitFor([this] { return session().last_device_count() == 0; }));
  ASSERT_EQ(sim_.Control("plug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->SetModified(true);
  window_->OnCommand(kIdApply);
  Settle();
  EXPECT_FALSE(window_->modified());
}

// A missing language file gives blank texts, not a crash.
TEST_F(MainWindowTest, WithoutALanguageFileTheTextsAreBlank) {
  text::LoadLanguageTexts(QDir::home().filePath(QStringLiteral("no-such-language.ini")));
  StartWindow(/*start_hidden=*/true);
  window_->show();
  EXPECT_TRUE(window_->windowTitle().trimmed().isEmpty());
  text::ResetLanguageTexts();
}

// Export writes the edit copy; Import of that file writes all three profiles to the keyboard
// and leaves nothing to apply.
TEST_F(MainWindowTest, ExportThenImportReachesTheKeyboard) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(2, keys::KeyIndexOf(0x030), {assign::kKindKey, 0, 0x01E});
  }
  const QString file = QDir::home().filePath(QStringLiteral("mine.tvk"));
  chooser_.answers = {file};
  window_->OnCommand(tray::kCommandExport);
  ASSERT_EQ(profiles::CheckProfileFile(file, nullptr).result, profiles::kCheckValid);

  {
    std::lock_guard lock(edit_.mutex());
    profiles::MakeDefaultImage(edit_.data().image);
  }
  chooser_.answers = {file};
  window_->OnCommand(tray::kCommandImport);
  Settle();
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_FALSE(window_->modified());
  EXPECT_NE(sim_.Dump("keytable2"), sim_.Dump("layout"));
  std::lock_guard lock(edit_.mutex());
  EXPECT_EQ(edit_.data().image.Record(2, keys::KeyIndexOf(0x030)).kind, assign::kKindKey);
}

TEST_F(MainWindowTest, AProfileButtonMovesTheKeyboardToItsProfile) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  window_->OnCommand(kIdProfile1 + 2);
  Settle();
  EXPECT_EQ(sim_.Dump("config").at(10), 2);
  EXPECT_EQ(window_->current_profile(), 2);
  EXPECT_TRUE(window_->buttons().ById(kIdProfile1 + 2)->IsLookChecked());
  EXPECT_FALSE(window_->buttons().ById(kIdProfile1)->IsLookChecked());
  // The profile already current is not written again; its lighting is read anew.
  const std::size_t config_writes = FramesSent("04");
  const std::size_t lighting_reads = FramesSent("05");
  window_->OnCommand(kIdProfile1 + 2);
  Settle();
  EXPECT_EQ(FramesSent("04"), config_writes);
  EXPECT_GT(FramesSent("05"), lighting_reads);
}

int ControlOfKey(keys::KeyCode code) {
  for (const keys::KeyButton& button : keys::kKeyButtons) {
    if (button.code == code) return button.control_id;
  }
  return -1;
}

template <typename T = QWidget>
T* DialogControl(const assign::Tarvik_DlgComposite* dialog, const char* skin_key) {
  return dialog->findChild<T*>(QString::fromLatin1(skin_key));
}

// A key typed into the dialog as X11 delivers it (native scan code and key symbol).
void TypeKey(QWidget* target, quint32 scan_code, quint32 key_symbol) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, scan_code, key_symbol, 0);
    QApplication::sendEvent(target, &event);
  }
}

// A key button opens its dialog with the button held down; what the dialog applies marks the
// key as assigned and offers the main Apply, which writes the keyboard.
TEST_F(MainWindowTest, AKeyButtonOpensItsAssignmentDialog) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  const int key_a = ControlOfKey(0x01E);
  skin::CPngButton* button = window_->buttons().ById(key_a);
  button->click();
  assign::Tarvik_DlgComposite* dialog = window_->assignment_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->control_id(), key_a);
  EXPECT_TRUE(button->isDown());

  TypeKey(DialogControl(dialog, "FUNC_KEY_INPUT"), 56, 0x62);  // B
  DialogControl<QAbstractButton>(dialog, "CONTROL_OK")->click();
  EXPECT_TRUE(WaitFor([this] { return window_->assignment_dialog() == nullptr; }));
  EXPECT_FALSE(button->isDown());
  EXPECT_TRUE(button->IsLookChecked());
  EXPECT_TRUE(window_->modified());

  const std::vector<unsigned char> before = sim_.Dump("keytable0");
  window_->OnCommand(kIdApply);
  Settle();
  EXPECT_FALSE(window_->modified());
  EXPECT_NE(sim_.Dump("keytable0"), before);
}

TEST_F(MainWindowTest, TheMacroButtonOpensTheMacroPageForG9AndUnplugClosesIt) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  window_->OnCommand(kIdMacro);
  assign::Tarvik_DlgComposite* dialog = window_->assignment_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->editor().macro_only());
  EXPECT_TRUE(window_->buttons().GButton(8)->isDown());
  // One dialog at a time.
  window_->OnCommand(ControlOfKey(0x01E));
  EXPECT_EQ(window_->assignment_dialog(), dialog);

  ASSERT_EQ(sim_.Control("unplug").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([this] { return window_->assignment_dialog() == nullptr; }));
  EXPECT_FALSE(window_->buttons().GButton(8)->isDown());
}

TEST_F(MainWindowTest, RestoreDefaultsClearsTheProfilesKeysAndWritesThem) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  const int record_a = keys::KeyIndexOf(0x01E);
  {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(0, record_a, {assign::kKindKey, 0, 0x030});
  }
  prompter_.answers = {false};
  window_->OnCommand(kIdDefaults);
  {
    std::lock_guard lock(edit_.mutex());
    EXPECT_EQ(edit_.data().image.Record(0, record_a).kind, assign::kKindKey) << "No keeps them";
  }
  prompter_.answers = {true};
  window_->OnCommand(kIdDefaults);
  Settle();
  ASSERT_EQ(prompter_.questions.size(), 2u);
  EXPECT_EQ(prompter_.questions.back(), text::Text("MAIN_PROMPT_DEFAULT"));
  EXPECT_FALSE(window_->modified()) << "restored and written";
  std::lock_guard lock(edit_.mutex());
  EXPECT_EQ(edit_.data().image.Record(0, record_a).kind, assign::kKindDefault);
}

// Unsaved key edits and a profile button: the question, then Yes writes the edits to the
// profile they were made in before the switch, No drops them.
TEST_F(MainWindowTest, SwitchingProfilesAsksAboutUnsavedEdits) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  const int record_a = keys::KeyIndexOf(0x01E);
  const auto edit_a = [this, record_a](int profile) {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(profile, record_a, {assign::kKindKey, 0, 0x030});
  };
  const auto record_in_edit = [this, record_a](int profile) {
    std::lock_guard lock(edit_.mutex());
    return edit_.data().image.Record(profile, record_a);
  };

  // Yes: profile 1's edit reaches the keyboard's table of profile 1, then profile 2 is chosen.
  edit_a(0);
  window_->SetModified(true);
  const std::vector<unsigned char> table0 = sim_.Dump("keytable0");
  prompter_.answers = {true};
  window_->OnCommand(kIdProfile1 + 1);
  Settle();
  ASSERT_EQ(prompter_.questions.size(), 1u);
  EXPECT_EQ(prompter_.questions[0], text::Text("PROFILE_SELECT_PROMPT"));
  EXPECT_NE(sim_.Dump("keytable0"), table0);
  EXPECT_FALSE(window_->modified());
  EXPECT_EQ(sim_.Dump("config").at(10), 1);
  EXPECT_TRUE(window_->buttons().ById(kIdProfile1 + 1)->IsLookChecked());

  // No: the edit is dropped (the edit copy is the working file again), the switch happens.
  edit_a(1);
  window_->SetModified(true);
  const std::vector<unsigned char> table1 = sim_.Dump("keytable1");
  prompter_.answers = {false};
  window_->OnCommand(kIdProfile1 + 2);
  Settle();
  EXPECT_EQ(prompter_.questions.size(), 2u);
  EXPECT_FALSE(window_->modified());
  EXPECT_EQ(record_in_edit(1).kind, assign::kKindDefault);
  EXPECT_EQ(sim_.Dump("keytable1"), table1);
  EXPECT_EQ(sim_.Dump("config").at(10), 2);
}

TEST_F(MainWindowTest, NoSwitchWhileTheAssignmentDialogIsOpen) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  window_->OnCommand(ControlOfKey(0x01E));
  ASSERT_NE(window_->assignment_dialog(), nullptr);
  window_->OnCommand(kIdProfile1 + 2);
  Settle();
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0], text::Text("PROFILE_SEELCT_PROMPT2"));
  EXPECT_EQ(sim_.Dump("config").at(10), 0);
}

TEST_F(MainWindowTest, TheSceneButtonOpensTheProfileDialogAndUnplugClosesIt) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->show();
  window_->OnCommand(kIdSceneButton);
  auto* dialog = window_->findChild<profiles::CTarvik_DlgProfile*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsOpen());
  EXPECT_EQ(dialog->model().checked(), 0) << "the keyboard's profile is checked";
  ASSERT_EQ(sim_.Control("unplug").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([dialog] { return !dialog->IsOpen(); }));
}

// The keyboard says its lighting changed (its own keys): the window reads it again.
TEST_F(MainWindowTest, KeyboardLightingChangeIsReadAgain) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  const std::size_t lighting_reads = FramesSent("05");
  ASSERT_EQ(sim_.Control("notify 0x0401").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return FramesSent("05") > lighting_reads; }));
}

// The preview animates the keyboard picture only while the window is shown in lighting mode;
// hidden, nothing wakes the process.
TEST_F(MainWindowTest, PreviewRunsOnlyWhileShownInLightingMode) {
  const QString data_folder = QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M"));
  ASSERT_TRUE(QDir().mkpath(data_folder));
  ASSERT_TRUE(lighting::WriteSettingsFlag(data_folder, lighting::kLightingModeKey, true));
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  ASSERT_TRUE(WaitFor([this] { return window_->lighting()->lighting_mode(); }));
  EXPECT_FALSE(window_->preview_running());

  window_->show();
  EXPECT_TRUE(window_->preview_running());
  const auto any_tinted = [this] {
    for (const int id : lighting::preview::PictureControlIds()) {
      const skin::CPngButton* picture = window_->buttons().ById(id);
      if (picture != nullptr && picture->IsFramed()) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitFor(any_tinted));

  window_->OnCommand(kIdCancel);
  EXPECT_FALSE(window_->preview_running());
}

TEST_F(MainWindowTest, NoPreviewOutsideLightingMode) {
  const QString data_folder = QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M"));
  ASSERT_TRUE(QDir().mkpath(data_folder));
  ASSERT_TRUE(lighting::WriteSettingsFlag(data_folder, lighting::kLightingModeKey, false));
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  QCoreApplication::processEvents();
  window_->show();
  EXPECT_FALSE(window_->lighting()->lighting_mode());
  EXPECT_FALSE(window_->preview_running());
}

// The notification-area picture follows the keyboard: attached, playing a macro, back, gone.
TEST_F(MainWindowTest, TrayPictureFollowsTheKeyboard) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  const tray::CTrayIcon* icon = window_->tray();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(WaitFor([&] { return icon->current_picture() == device::kIconKeyboard; }));
  ASSERT_EQ(sim_.Control("notify 0x1811").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return icon->current_picture() == device::kIconMacroPlaying; }));
  ASSERT_EQ(sim_.Control("notify 0x1810").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return icon->current_picture() == device::kIconKeyboard; }));
  ASSERT_EQ(sim_.Control("unplug").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return icon->current_picture() == device::kIconNoKeyboard; }));
}

// The keyboard's bank switch: the G buttons name the bank in force, the indicator shows it.
TEST_F(MainWindowTest, GButtonsNameTheBankInForce) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  window_->show();
  skin::CPngButton* g1 = window_->buttons().GButton(0);
  skin::CPngButton* g6 = window_->buttons().GButton(5);
  skin::CPngButton* indicator = window_->buttons().ById(kIdGBankIndicator);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(g1->text(), QStringLiteral("A1"));
  EXPECT_TRUE(g6->text().isEmpty());
  ASSERT_EQ(sim_.Control("gbank").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return g1->text() == QStringLiteral("B1"); }));
  EXPECT_EQ(window_->buttons().GButton(4)->text(), QStringLiteral("B5"));
  EXPECT_TRUE(indicator->IsLookChecked());
  ASSERT_EQ(sim_.Control("gbank").rfind("ok", 0), 0u);
  EXPECT_TRUE(WaitFor([&] { return g1->text() == QStringLiteral("A1"); }));
  EXPECT_FALSE(indicator->IsLookChecked());
}

TEST_F(MainWindowTest, FlipTwiceComesBack) {
  StartWindow(/*start_hidden=*/true);
  window_->show();
  const int first = window_->flip();
  // The first set is F1..F4; the default skin has no key button with an id of the second.
  skin::CPngButton* f1 = window_->buttons().ById(kFlipFirstSetLow);
  skin::CPngButton* indicator = window_->buttons().ById(kIdFlipIndicator);
  ASSERT_NE(f1, nullptr);
  ASSERT_NE(indicator, nullptr);
  window_->OnCommand(kIdFlip1);
  EXPECT_EQ(window_->flip(), 1 - first);
  EXPECT_EQ(f1->isEnabled(), first == 1);
  EXPECT_EQ(indicator->IsLookChecked(), first == 0);
  window_->OnCommand(kIdFlip2);
  EXPECT_EQ(window_->flip(), first);
  EXPECT_EQ(f1->isEnabled(), first == 0);
  EXPECT_EQ(indicator->IsLookChecked(), first == 1);
  EXPECT_EQ(platform::AppSettings(QStringLiteral("main_window_test")).Read(u"Flip", {}),
            QString::number(first));
}

TEST_F(MainWindowTest, CaptionsAndTooltipsComeFromTheLanguageFile) {
  StartWindow(/*start_hidden=*/true);
  window_->show();
  const struct {
    int id;
    const char* caption_key;
  } captions[] = {{kIdProfile1, "PROFILE_1"},
                  {kIdApply, "PROFILE_APPLY"},
                  {kIdOk, "PROFILE_OK"},
                  {kIdCancel, "PROFILE_CANCLE"},
                  {kIdDefaults, "PROFILE_DEFAULT"}};
  for (const auto& c : captions) {
    SCOPED_TRACE(c.caption_key);
    skin::CPngButton* button = window_->buttons().ById(c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), text::Text(c.caption_key));
    EXPECT_FALSE(button->text().trimmed().isEmpty());
    EXPECT_TRUE(button->IsCaptionOn());
  }
  EXPECT_EQ(window_->windowTitle(), text::Text("MAIN_CAPTION"));
}

TEST_F(MainWindowTest, EnterAndEscapeDoNotCloseTheWindow) {
  StartWindow(/*start_hidden=*/true);
  window_->show();
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &press);
    EXPECT_TRUE(window_->isVisible()) << key;
  }
}

TEST_F(MainWindowTest, ExitPathWritesNothing) {
  StartWindow(/*start_hidden=*/true);
  ASSERT_TRUE(WaitFor([this] { return Attached(); }));
  Settle();
  window_->SetModified(true);
  bool exited = false;
  QObject::connect(window_.get(), &CTarvikDlg::ExitRequested, [&] { exited = true; });
  const std::size_t before = FramesSent();
  window_->HandleMessage(kMsgKill, 0);  // another wParam: ignored
  EXPECT_FALSE(exited);
  window_->HandleMessage(kMsgKill, kTagKill);
  EXPECT_TRUE(exited);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(window_->modified());
  window_.reset();
  EXPECT_EQ(FramesSent(), before);
}

// The exit path while the first attach is still in flight: nothing waits for anything that
// waits for the window.
TEST_F(MainWindowTest, QuittingDuringAnAttachEnds) {
  ASSERT_EQ(sim_.Control("latency 50").rfind("ok", 0), 0u);
  StartWindow();
  bool exited = false;
  QObject::connect(window_.get(), &CTarvikDlg::ExitRequested, [&] { exited = true; });
  window_->OnCommand(kIdClose);
  EXPECT_TRUE(exited);
  window_.reset();  // returns: no thread waited for the window
}

}  // namespace
}  // namespace tarvik::app
