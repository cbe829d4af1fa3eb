// The main window: the keyboard picture, the profile and command buttons, hidden in the
// notification area until it is opened. It is the hub of the program: the device session, the
// notification-area icon and a second start reach it through window messages, and it carries
// out every command of its buttons and menus.
//
// Keyboard operations run one at a time on the keyboard worker; the long ones (Apply, Import,
// the reload after an attach, a profile switch) with the busy picture up and the window taking
// no input. Results come back as queued calls: the window's thread never waits for the
// keyboard.
#pragma once

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

#include "app/busy_indicator.h"
#include "app/main_buttons.h"
#include "app/main_lighting.h"
#include "app/ui_prompter.h"
#include "app/window_sink.h"
#include "assign/composite_dialog.h"
#include "assign/keyboard_transfer.h"
#include "assign/settings_copy.h"
#include "device/serial_worker.h"
#include "device/start_device_link.h"
#include "platform/app_settings.h"
#include "platform/monotonic_clock.h"
#include "platform/paths.h"
#include "profiles/device_profile.h"
#include "profiles/profile_dialog.h"
#include "profiles/scene_switch.h"
#include "skin/base_dialog.h"

namespace tarvik::tray {
class CTrayIcon;
class CAboutDlg;
}  // namespace tarvik::tray
namespace tarvik::lighting {
class LightingPanel;
}

namespace tarvik::app {

class CTarvikDlg final : public skin::CBaseDialog, private WindowMessages {
  Q_OBJECT

 public:
  struct Options {
    platform::ProgramPaths paths;
    QString settings_application;  // the application settings' name (the executable's)
    bool tray_available = true;    // a notification area exists to live in
    bool start_hidden = false;     // "/Start"
    // Messages and questions; null: message boxes. Tests answer them.
    platform::Prompter* prompter = nullptr;
    // The profile file dialogs; null: file dialogs. Tests answer them.
    platform::FileChooser* chooser = nullptr;
  };

  CTarvikDlg(Options options, assign::EditCopy& edit, assign::DownloadCopy& download,
             std::atomic<bool>& auto_open);
  ~CTarvikDlg() override;

  // A window message from this process or another (a second start, /Kill, 0x001E).
  void HandleMessage(uint32_t message, uint32_t wparam) override;
  // A command of a button or menu, by its id.
  void OnCommand(int id);

  QString StartError() const override;
  // The modified state: unsaved edits exist; Apply is enabled exactly while it is set.
  void SetModified(bool modified);
  bool modified() const { return modified_; }
  bool busy() const { return busy_.has_value() && busy_->running(); }
  int current_profile() const { return current_profile_; }
  int flip() const { return flip_; }
  const MainButtons& buttons() const { return buttons_; }
  const tray::CTrayIcon* tray() const { return tray_.get(); }
  device::DeviceSession* session() { return running_ ? running_->session.get() : nullptr; }
  const MainLighting* lighting() const { return lighting_ ? &*lighting_ : nullptr; }
  // The lighting panel, made with the window's controls at its first showing.
  lighting::LightingPanel* lighting_panel() const { return panel_; }
  bool preview_running() const { return preview_tick_.isActive(); }
  // The key assignment dialog while it is open.
  assign::Tarvik_DlgComposite* assignment_dialog() const { return composite_; }
  // Work queued on the keyboard worker so far has finished (tests).
  void DrainKeyboardWork() { keyboard_work_.Drain(); }

 signals:
  // The exit path ran: the program ends.
  void ExitRequested();

 protected:
  bool OnInitDialog() override;
  void setVisible(bool visible) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  // WindowMessages: the device session's requests, on this thread.
  void StartWindowTimer(int timer_id, int delay_ms) override;
  void HideWindow() override;
  void ShowTrayPicture(int icon) override;
  void ShowGBank(bool bank_b) override;
  void ShowMessage(const QString& text) override;

  // A scene switch's questions and steps (tarvik_dlg_scene.cpp).
  class SceneSwitchHost;
  friend class SceneSwitchHost;
  class WindowProfileButtons;
  friend class WindowProfileButtons;

  void OnInit();
  void Open();
  void KeyboardPresent();
  void KeyboardGone();
  void GBankChanged();
  void Apply() { ApplyProfile(current_profile_); }
  // Saves the working file and writes the keyboard's profile `profile` when there are edits.
  void ApplyProfile(int profile);
  void ImportFile();
  void ExportFile();
  void OnProfileButton(int p);
  // Moves the keyboard to on-board profile `target` as a scene switch; false when refused.
  bool SwitchToScene(int target);
  void OpenProfileDialog();
  // Runs `then` on this thread once the keyboard work queued so far has finished.
  void AfterKeyboardWork(std::function<void()> then);
  // A key, G or macro button: the assignment dialog for it (nothing for other ids).
  void OpenAssignment(int control_id);
  void OnAssignmentClosed();
  void RestoreDefaults();
  void ExitPath();
  void HideOrMinimise();
  void CloseSubDialogs();
  void OpenHelp();

  void BuildControls();  // at the first show: the surfaces are large
  void ApplyMainCaptions();
  void ApplyFlip();
  void ToggleFlip();
  void RefreshKeys();
  void UpdateSceneButton();
  void TintKeyPicture(int control_id, std::optional<QColor> tint);
  // The lighting panel (tarvik_dlg_lighting.cpp).
  void BuildLightingPanel();
  void RefreshLighting();
  void ClearKeyPictures();
  void TintAllKeys(const QColor& colour);
  void RunPreviewTick();
  // A key button or the Fn button clicked in lighting mode paints; true when it was one.
  bool PaintInLightingMode(int control_id);
  // Timer 1052 runs only while the window is shown in lighting mode: idle means idle.
  void UpdatePreviewTimer();
  void OnPreviewTimer();
  void ShowSelectedProfile(int p);
  // Runs work on the keyboard worker with the busy picture up; then `done` on this thread.
  void RunKeyboardWork(std::function<void()> work, std::function<void()> done);
  std::optional<assign::KeyboardTarget> Target();
  QString SkinFolder() const { return options_.paths.main_skin_folder; }

  Options options_;
  assign::EditCopy& edit_;
  assign::DownloadCopy& download_;
  std::atomic<bool>& auto_open_;
  platform::AppSettings settings_;
  WindowSink sink_;
  UiPrompter ui_prompter_;
  platform::Prompter& prompter_;  // ui_prompter_ unless the options give another
  UiFileChooser ui_chooser_;
  platform::FileChooser& chooser_;  // ui_chooser_ unless the options give another
  MainButtons buttons_;
  std::optional<BusyIndicator> busy_;
  std::unique_ptr<tray::CTrayIcon> tray_;
  std::unique_ptr<tray::CAboutDlg> about_;
  lighting::LightingPanel* panel_ = nullptr;  // a child of this window
  platform::SteadyClock clock_;
  QPointer<assign::Tarvik_DlgComposite> composite_;
  QPointer<skin::CPngButton> composite_button_;  // shows its pressed look meanwhile
  std::unique_ptr<profiles::CTarvik_DlgProfile> profile_dialog_;
  QString start_error_;
  QString scene_caption_;
  QString scene_tooltip_;
  bool modified_ = false;
  bool exiting_ = false;
  int current_profile_ = 0;
  int flip_ = 0;
  bool g_bank_b_ = false;
  bool scene_button_waits_for_start_ = false;  // the keyboard of the start is still being read
  int keyboard_jobs_ = 0;                      // queued or running: input to the controls waits
  QTimer lighting_reread_;                     // timer 1051
  QTimer preview_tick_;                        // timer 1052

  // Declared last: the worker stops before the device link, and both before the rest goes.
  std::optional<device::RunningDeviceLink> running_;
  std::optional<profiles::DeviceProfile> device_profile_;
  std::optional<MainLighting> lighting_;
  device::SerialWorker keyboard_work_;
};

}  // namespace tarvik::app
