// Scene switching from the main window: the profile buttons, the lighting mode's switch to the
// keyboard's profile, and the profile dialog behind the scene button. The questions are asked
// on this thread; the keyboard steps go to the keyboard worker in the order the switch asks
// for them, and the window steps run after them.
#include "app/main_ids.h"
#include "app/queued_views.h"
#include "app/tarvik_dlg.h"
#include "profiles/discard_edits.h"

namespace tarvik::app {

class CTarvikDlg::SceneSwitchHost final : public profiles::SceneHost {
 public:
  // old_profile: the profile the edits were made in, which a Yes writes.
  SceneSwitchHost(CTarvikDlg& window, int old_profile)
      : window_(window), old_profile_(old_profile) {}

  bool EditorOpen() const override { return window_.composite_ != nullptr; }
  bool ProfileDialogHasUnappliedChanges() const override {
    return window_.profile_dialog_ && window_.profile_dialog_->HasUnappliedChanges();
  }
  bool Modified() const override { return window_.modified_; }
  void Apply() override { window_.ApplyProfile(old_profile_); }
  void DiscardEdits() override {
    CTarvikDlg& w = window_;
    const QString working_file = platform::WorkingFilePath(w.options_.paths.data_folder);
    w.RunKeyboardWork(
        [&w, working_file] {
          QueuedAssignmentView view(Queue(w), {[&w] { w.RefreshKeys(); },
                                               [&w](bool modified) { w.SetModified(modified); }});
          (void)profiles::DiscardEdits(w.edit_, w.Target(), *w.device_profile_, working_file, view);
        },
        {});
  }
  void SelectProfile(int profile) override {
    CTarvikDlg& w = window_;
    w.RunKeyboardWork([&w, profile] { (void)w.device_profile_->SetDeviceProfile(profile); }, {});
  }
  void MarkProfileDialog(int profile) override {
    if (window_.profile_dialog_) window_.profile_dialog_->MarkSwitched(profile);
  }
  void RefreshKeyButtons() override {
    window_.AfterKeyboardWork([&w = window_] { w.RefreshKeys(); });
  }
  void UpdateSceneButton() override {
    window_.AfterKeyboardWork([&w = window_] { w.UpdateSceneButton(); });
  }

 private:
  CTarvikDlg& window_;
  int old_profile_;
};

void CTarvikDlg::AfterKeyboardWork(std::function<void()> then) {
  keyboard_work_.Post([queue = Queue(*this), then = std::move(then)] { queue(then); });
}

bool CTarvikDlg::SwitchToScene(int target) {
  SceneSwitchHost host(*this, current_profile_);
  return profiles::SwitchScene(target, host, prompter_);
}

// The profile buttons' side of the window, on this thread.
class CTarvikDlg::WindowProfileButtons final : public profiles::ProfileButtons {
 public:
  explicit WindowProfileButtons(CTarvikDlg& window)
      : window_(window), old_profile_(window.current_profile_) {}

  void ShowSelected(int p) override { window_.ShowSelectedProfile(p); }
  void SetCurrentProfile(int p) override { window_.current_profile_ = p; }
  void ChangeLightingProfile(int p) override {
    window_.keyboard_work_.Post([&w = window_, p] { w.lighting_->ChangeProfileOnWorker(p); });
  }
  bool SwitchScene(int p) override {
    SceneSwitchHost host(window_, old_profile_);
    return profiles::SwitchScene(p, host, window_.prompter_);
  }
  void RedrawKeyButtons() override { window_.RefreshKeys(); }

 private:
  CTarvikDlg& window_;
  int old_profile_;  // the profile the unsaved edits were made in
};

void CTarvikDlg::OnProfileButton(int p) {
  if (!running_) return;
  WindowProfileButtons buttons(*this);
  profiles::OnProfileButton(p, running_->session->cached_device_profile(), buttons);
}

void CTarvikDlg::OpenProfileDialog() {
  if (!running_) return;
  if (!profile_dialog_) {
    profiles::CTarvik_DlgProfile::Context context;
    context.layout_file = options_.paths.profile_skin_file;
    context.skin_folder = options_.paths.profile_skin_folder;
    context.data_folder = options_.paths.data_folder;
    context.prompter = &prompter_;
    context.chooser = &chooser_;
    context.settings = &settings_;
    context.device_profile = [this] { return running_->session->cached_device_profile(); };
    context.select_profile = [this](int profile) {
      current_profile_ = profile;
      RunKeyboardWork([this, profile] { (void)device_profile_->SetDeviceProfile(profile); }, {});
    };
    context.reload = [this] { KeyboardPresent(); };
    context.update_scene_button = [this] { AfterKeyboardWork([this] { UpdateSceneButton(); }); };
    context.open_help = [this] { OpenHelp(); };
    profile_dialog_ = profiles::CTarvik_DlgProfile::Create(std::move(context), this);
    if (!profile_dialog_) return;
  }
  if (profile_dialog_->IsOpen()) return;
  if (!profile_dialog_->Open()) prompter_.ShowMessage(profile_dialog_->StartError());
}

}  // namespace tarvik::app
