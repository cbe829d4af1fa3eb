// The main window's long keyboard operations: each runs on the keyboard worker, one at a time,
// with the busy picture up and the controls taking no input until it is done.
#include <QMetaObject>

#include "app/main_ids.h"
#include "app/queued_views.h"
#include "app/tarvik_dlg.h"
#include "assign/keyboard_transfer.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_file.h"

namespace tarvik::app {
namespace {
const QString kInitialName = QStringLiteral("*.tvk");
}  // namespace

std::optional<assign::KeyboardTarget> CTarvikDlg::Target() {
  if (!running_) return std::nullopt;
  return assign::KeyboardTarget{running_->link->commands(), running_->session->macro_capacity(),
                                running_->session->default_layout()};
}

void CTarvikDlg::RunKeyboardWork(std::function<void()> work, std::function<void()> done) {
  ++keyboard_jobs_;
  busy_->Start();
  keyboard_work_.Post([this, work = std::move(work), done = std::move(done)] {
    work();
    QMetaObject::invokeMethod(
        this,
        [this, done] {
          if (done) done();
          if (--keyboard_jobs_ == 0) busy_->Stop();
        },
        Qt::QueuedConnection);
  });
}

void CTarvikDlg::ApplyProfile(int profile) {
  if (!busy_) return;
  if (!modified_ || !running_) {
    // Nothing to write: the busy picture still shows that Apply ran.
    busy_->Start();
    busy_->Stop();
    return;
  }
  const QString working_file = platform::WorkingFilePath(options_.paths.data_folder);
  auto written = std::make_shared<bool>(false);
  RunKeyboardWork(
      [this, profile, working_file, written] {
        const int saved = profiles::SaveWorkingFile(edit_, working_file, true);
        const std::optional<assign::KeyboardTarget> target = Target();
        const bool sent =
            target && assign::WriteKeyboard(edit_, download_, *target, profile, prompter_).ok();
        *written = saved == 1 && sent;
      },
      [this, written] {
        // A failed write leaves Apply offered.
        if (*written) SetModified(false);
      });
}

void CTarvikDlg::KeyboardPresent() {
  if (!running_) return;
  const QString working_file = platform::WorkingFilePath(options_.paths.data_folder);
  RunKeyboardWork(
      [this, working_file] {
        QueuedAssignmentView view(Queue(*this), {[this] { RefreshKeys(); },
                                                 [this](bool modified) { SetModified(modified); }});
        (void)profiles::ReloadFromKeyboard(false, edit_, Target(), *device_profile_, working_file,
                                           view);
        QueuedProfileButtons buttons(
            Queue(*this),
            {[this](int p) { ShowSelectedProfile(p); }, [this](int p) { current_profile_ = p; },
             [](int) {}, [this] { RefreshKeys(); }, [](int) { return true; }});
        profiles::SyncProfileButtons(*device_profile_, buttons);
        if (const int p = device_profile_->GetDeviceProfile(); p >= 0 && p <= 2) {
          lighting_->SetProfileOnWorker(p);
        }
        // The panel shows whatever could be read; a keyboard that does not answer is the
        // device session's to report.
        (void)lighting_->ReadOnWorker(true);
      },
      [this] {
        // The keyboard plugged in at start is read by now: the scene button names its scene,
        // as it would had the start waited for it. A later attach leaves the button alone.
        if (!scene_button_waits_for_start_) return;
        scene_button_waits_for_start_ = false;
        UpdateSceneButton();
      });
}

void CTarvikDlg::ImportFile() {
  const std::optional<QString> path = chooser_.ChooseFileToOpen(kInitialName);
  if (!path) return;
  const QString working_file = platform::WorkingFilePath(options_.paths.data_folder);
  RunKeyboardWork(
      [this, chosen_path = *path, working_file] {
        ChosenFile chosen(chosen_path);
        QueuedAssignmentView view(Queue(*this), {[this] { RefreshKeys(); },
                                                 [this](bool modified) { SetModified(modified); }});
        (void)profiles::ImportProfile(chosen, prompter_, edit_, download_, Target(), working_file,
                                      view);
      },
      {});
}

void CTarvikDlg::ExportFile() {
  const std::optional<QString> path = chooser_.ChooseFileToSave(kInitialName);
  if (!path) return;
  ChosenFile chosen(*path);
  // A local file: quick, and the prompter says it when it could not be written.
  (void)profiles::ExportProfile(chosen, prompter_, edit_);
}

}  // namespace tarvik::app
