/*
 * Implements the main window. OnInitDialog starts the device link, the lighting, the tray icon and
 * the about dialog, then posts an init message; the skin controls are built only at the first
 * showing. Session, tray and second-start messages arrive in HandleMessage, and button and menu
 * commands arrive in OnCommand. Closing only hides or minimises; ExitPath is the single way out:
 * it closes the sink and prompter and emits ExitRequested. An event filter swallows control input
 * while keyboard jobs are queued or running.
 */
#include "app/tarvik_dlg.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include "app/key_button_looks.h"
#include "app/main_ids.h"
#include "lighting/lighting_panel.h"
#include "lighting/panel_rules.h"
#include "lighting/user_colour_files.h"
#include "profiles/profile_file.h"
#include "skin/caption_format.h"
#include "text/language_texts.h"
#include "tray/about_dialog.h"
#include "tray/link_address.h"
#include "tray/main_menu.h"
#include "tray/menu_commands.h"
#include "tray/tray_icon.h"
#include "tray/tray_picture_state.h"
#include "tray/tray_pictures.h"

namespace tarvik::app {
namespace {

constexpr int kMainTemplate = 102;
// The first preview tick comes 100 ms after start-up; later ones are 50 ms apart, and only while
// ticking is wanted.
constexpr int kPreviewFirstDelayMs = 100;
constexpr int kPreviewTickMs = 50;
// Strength handed to SetFrame for every key tint, whether it is set or cleared.
constexpr int kTintStrength = 50;
// Point size and colour for the main captions and the scene button; the two below are for the G
// bank captions.
constexpr int kCaptionPoints = 9;
const QColor kCaptionColour(0xFF, 0xFF, 0xFF);
constexpr int kGCaptionPoints = 7;
const QColor kGCaptionColour(0xB8, 0xC0, 0xD0);

// The main window's captions from the language file, and the buttons that show them.
struct CaptionKey {
  const char* language_key;
  int control_id;
};
// The three profile ids are consecutive from kIdProfile1, and OnCommand relies on that range. A
// control the skin lacks is skipped.
constexpr CaptionKey kCaptionKeys[] = {
    {"PROFILE_1", kIdProfile1},    {"PROFILE_2", kIdProfile1 + 1},   {"PROFILE_3", kIdProfile1 + 2},
    {"PROFILE_MACRO", kIdMacro},   {"PROFILE_DEFAULT", kIdDefaults}, {"PROFILE_OK", kIdOk},
    {"PROFILE_CANCLE", kIdCancel}, {"PROFILE_APPLY", kIdApply},
};
constexpr CaptionKey kTooltipKeys[] = {
    {"MAIN_HELP_PROMPT", kIdHelp},
    {"MAIN_MINIMIZE_PROMPT", kIdMinimise},
    {"MAIN_MENU_PROMPT", kIdMenu},
    {"MAIN_CLOSE_PROMPT", kIdClose},
};

// Only these types are swallowed while keyboard jobs run; paint, focus and hover events still
// pass, so the window keeps drawing.
bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// The cast to QKeyEvent rests on the type check on the first line.
bool IsArrowKeyEvent(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return false;
  switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The base class is built first, from the parameter. Every later initialiser reads options_,
// because by then the parameter has been moved from. Each of prompter_ and chooser_ binds to the
// override when one is given, and otherwise to the built-in one.
CTarvikDlg::CTarvikDlg(Options options, assign::EditCopy& edit, assign::DownloadCopy& download,
                       std::atomic<bool>& auto_open)
    : CBaseDialog(kMainTemplate, nullptr, options.paths.main_skin_file,
                  options.paths.main_skin_folder),
      options_(std::move(options)),
      edit_(edit),
      download_(download),
      auto_open_(auto_open),
      settings_(options_.settings_application),
      sink_(*this, *this),
      ui_prompter_(*this),
      prompter_(options_.prompter != nullptr ? *options_.prompter : ui_prompter_),
      ui_chooser_(*this),
      chooser_(options_.chooser != nullptr ? *options_.chooser : ui_chooser_) {
  setObjectName(QStringLiteral("MAIN"));
  // Both timers are single-shot. StartWindowTimer restarts the reread timer on demand, and
  // UpdatePreviewTimer re-arms the preview timer after each tick.
  lighting_reread_.setSingleShot(true);
  preview_tick_.setSingleShot(true);
  connect(&lighting_reread_, &QTimer::timeout, this, [this] {
    // lighting_ is empty until OnInitDialog has made it.
    if (lighting_) lighting_->Reread();
  });
  connect(&preview_tick_, &QTimer::timeout, this, &CTarvikDlg::OnPreviewTimer);
}

CTarvikDlg::~CTarvikDlg() {
  // Nothing may wait for this window from here on: the workers finish, then go.
  sink_.Close();
  ui_prompter_.Close();
}

QString CTarvikDlg::StartError() const {
  // A device link failure is preferred; otherwise the skin's error from the base dialog is
  // reported.
  return start_error_.isEmpty() ? SkinError() : start_error_;
}

bool CTarvikDlg::OnInitDialog() {
  // The base dialog loads the skin; on failure its error shows through StartError.
  if (!CBaseDialog::OnInitDialog()) return false;
  setWindowIcon(tray::LoadProgramIcon(SkinFolder()));

  std::string error;
  // On failure the error text is kept and false is returned, so Start fails and CTarvikApp prints
  // the text and exits with 1.
  running_ = device::StartDeviceLink(sink_, auto_open_, options_.paths.program_folder.toStdString(),
                                     &error);
  if (!running_) {
    start_error_ = QString::fromStdString(error);
    return false;
  }
  running_->session->set_layout_failure_text(
      text::Text("MAIN_DEFAULT_MATRIX_PROMPT").toStdString());
  device_profile_.emplace(running_->link->commands(), running_->session->device_profile_cache());
  scene_button_waits_for_start_ = running_->session->present_at_start();
  lighting_.emplace(
      *this, keyboard_work_, running_->link->commands(),
      lighting::LightingFiles{options_.paths.data_folder, options_.paths.main_skin_file,
                              text::LanguageSetting(options_.paths.language_file)},
      MainLighting::Hooks{[this](int id, std::optional<QColor> tint) { TintKeyPicture(id, tint); },
                          [this] { RefreshLighting(); }});

  {
    // The edit copy is shared with the keyboard worker, so it is reset under its lock and then
    // given the default image.
    std::lock_guard lock(edit_.mutex());
    edit_.data().Release();
    profiles::MakeDefaultImage(edit_.data().image);
  }
  // Before the controls exist this only stores the flag; BuildControls applies it to the Apply
  // button.
  SetModified(false);
  // Only a value that trims to exactly "0" gives 0. A missing entry defaults to "0", while " 0 "
  // gives 0 and "1" or "x" gives 1.
  flip_ = settings_.Read(u"Flip", QStringLiteral("0")).trimmed() == QStringLiteral("0") ? 0 : 1;
  busy_.emplace(*this, Layout(), SkinFolder());

  const QString template_file = lighting::TemplateFilePath(options_.paths.default_colour_prefix);
  lighting::RegisterUserColourSeeder(template_file);
  // The colour files are made only when the data folder exists or could be made.
  if (platform::EnsureDataFolder(options_.paths.data_folder)) {
    // Files that cannot be made now read as defaults; the next start tries again.
    (void)lighting::CreateUserColourFiles(options_.paths.data_folder, template_file);
  }

  tray_ = std::make_unique<tray::CTrayIcon>(tray::LoadTrayPictures(SkinFolder()),
                                            options_.paths.language_file);
  connect(tray_.get(), &tray::CTrayIcon::Command, this, &CTarvikDlg::OnCommand);
  about_ = std::make_unique<tray::CAboutDlg>(
      tray::AboutSources{options_.paths.language_file, options_.paths.main_skin_file,
                         tray::LoadProgramIcon(SkinFolder())});
  connect(about_.get(), &tray::CAboutDlg::HelpRequested, this, &CTarvikDlg::OpenHelp);

  setWindowTitle(text::Text("MAIN_CAPTION"));
  // The window filters its own events; each button gets the filter in BuildControls.
  installEventFilter(this);
  // Arrives back in HandleMessage as kMsgInit; OnInit runs only when the tag matches kTagInit.
  sink_.PostMessage(kMsgInit, kTagInit);
  // If lighting mode is off or the window is hidden, the first tick's UpdatePreviewTimer stops the
  // timer.
  preview_tick_.start(kPreviewFirstDelayMs);
  return true;
}

void CTarvikDlg::setVisible(bool visible) {
  if (visible) {
    // Showing first requires a successful start, so a failed start never shows a half-made window.
    if (!Start()) return;  // StartFailed has told the program
    // The controls are made before the first showing, so they show with the window.
    if (!buttons_.built()) BuildControls();
  }
  CBaseDialog::setVisible(visible);
  // Every show or hide starts or stops the preview ticks to match.
  UpdatePreviewTimer();
}

void CTarvikDlg::BuildControls() {
  // Each button's click comes back as OnCommand with its control id.
  buttons_.Build(*this, Layout(), SkinFolder(), [this](int id) { OnCommand(id); });
  for (skin::CPngButton* button : buttons_.All())
    button->installEventFilter(this);
  if (skin::CPngButton* hidden = buttons_.ById(kIdSwitch)) hidden->hide();
  // State stored before the controls existed (captions, flip, G bank, modified, scene, keys) is
  // applied here in one pass.
  ApplyMainCaptions();
  ApplyFlip();
  ShowGBank(g_bank_b_);
  SetModified(modified_);
  UpdateSceneButton();
  RefreshKeys();
  if (running_) {
    const int p = running_->session->cached_device_profile();
    // Only the on-board profiles 0 to 2 are marked. Any other cached value, such as -1, leaves all
    // three unchecked.
    if (p >= 0 && p <= 2) ShowSelectedProfile(p);
  }
  BuildLightingPanel();
}

void CTarvikDlg::ApplyMainCaptions() {
  // The caption texts are reloaded first, so the labels follow the current language file.
  text::LoadMainCaptionTexts(options_.paths.language_file);
  for (const CaptionKey& caption : kCaptionKeys) {
    skin::CPngButton* button = buttons_.ById(caption.control_id);
    if (button == nullptr) continue;
    button->setText(text::Text(caption.language_key));
    button->SetCaptionStyle(true, kCaptionPoints, QString::fromLatin1(skin::kDefaultCaptionFace),
                            kCaptionColour, skin::caption::kDefault);
  }
  for (const CaptionKey& tooltip : kTooltipKeys) {
    if (skin::CPngButton* button = buttons_.ById(tooltip.control_id)) {
      button->SetTooltip(text::Text(tooltip.language_key), true);
    }
  }
}

// --- Messages ---

void CTarvikDlg::HandleMessage(uint32_t message, uint32_t wparam) {
  // After the exit path starts, every message is dropped.
  if (exiting_) return;
  switch (message) {
    case kMsgInit:
      if (wparam == kTagInit) OnInit();
      break;
    case device::kMsgOpen:
      if (wparam == device::kTagOpen) Open();
      break;
    case kMsgKill:
      if (wparam == kTagKill) ExitPath();
      break;
    case device::kMsgKeyboardPresent:
      if (wparam == device::kTagProf) KeyboardPresent();
      break;
    case device::kMsgGBankChanged:
      if (wparam == device::kTagGBank) GBankChanged();
      break;
    case device::kMsgKeyboardGone:
      // Unlike the cases above, these two act whatever wparam holds.
      KeyboardGone();
      break;
    case kMsgTimeChange:
      Apply();
      break;
    default:
      break;  // not a message of this window
  }
}

void CTarvikDlg::OnInit() {
  // The tray icon is added here, after the event loop has started, and before the sink is marked
  // initialised.
  if (options_.tray_available) tray_->AddIcon(text::Text("KEYBOARD_TRAY_DESC"));
  UpdateSceneButton();
  sink_.SetInitialised();
  // Without a notification area a hidden window could never be reached again.
  if (!options_.tray_available && !options_.start_hidden) {
    show();
    return;
  }
  hide();
}

void CTarvikDlg::Open() {
  // With no device link or no device seen, a message replaces the window.
  if (running_ == std::nullopt || running_->session->last_device_count() == 0) {
    prompter_.ShowMessage(text::Text("MAIN_NO_DEVICE_PROMPT"));
    return;
  }
  // showNormal also restores a minimised window; raise and activateWindow bring it to the front.
  showNormal();
  raise();
  activateWindow();
}

void CTarvikDlg::HideOrMinimise() {
  // Hiding is used only when a tray icon can bring the window back; otherwise the window
  // minimises.
  if (options_.tray_available) {
    hide();
  } else {
    showMinimized();
  }
}

void CTarvikDlg::CloseSubDialogs() {
  // The about window is rejected only while it is open. composite_ is a QPointer, so it is null
  // once the dialog is gone.
  if (about_ && about_->Window() != nullptr) about_->Window()->reject();
  if (composite_ != nullptr) composite_->reject();
  if (profile_dialog_ && profile_dialog_->IsOpen()) profile_dialog_->reject();
}

void CTarvikDlg::OpenHelp() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(options_.paths.help_page));
}

void CTarvikDlg::KeyboardGone() {
  CloseSubDialogs();
  HideOrMinimise();
}

void CTarvikDlg::HideWindow() {
  HideOrMinimise();
}

void CTarvikDlg::ShowTrayPicture(int icon) {
  // tray_ is null until OnInitDialog has made it.
  if (!tray_) return;
  // The macro picture is a passing state; the others are the picture to come back to.
  if (icon == device::kIconMacroPlaying) {
    tray_->ShowStatePicture(tray::kStateMacro, std::nullopt);
  } else {
    tray_->ShowStatePicture(tray::kStateNormal, icon);
  }
}

void CTarvikDlg::ShowMessage(const QString& text) {
  prompter_.ShowMessage(text);
}

void CTarvikDlg::ShowGBank(bool bank_b) {
  // The bank is stored first, so BuildControls can apply it if the buttons are not built yet.
  g_bank_b_ = bank_b;
  if (!buttons_.built()) return;
  for (int n = 0; n < keys::kGButtonCount; ++n) {
    const QString caption =
        n < 5 ? QStringLiteral("%1%2").arg(QChar(bank_b ? u'B' : u'A')).arg(n + 1) : QString();
    skin::CPngButton* button = buttons_.GButton(n);
    button->setText(caption);
    // The bank's name sits at the right of the cap; the skin's own G label is on the left.
    button->SetCaptionStyle(
        true, kGCaptionPoints, QString::fromLatin1(skin::kDefaultCaptionFace), kGCaptionColour,
        skin::caption::kRight | skin::caption::kVCenter | skin::caption::kSingleLine);
    button->SetCaptionMargins(0, -3, 0, 0);
  }
  if (skin::CPngButton* indicator = buttons_.ById(kIdGBankIndicator)) {
    indicator->SetChecked(bank_b, true);
  }
}

void CTarvikDlg::GBankChanged() {
  // Only a profile already known: asking the keyboard here could hold the window.
  RefreshKeys();
}

void CTarvikDlg::OnPreviewTimer() {
  if (lighting_ && isVisible() && buttons_.built()) lighting_->Tick();
  UpdatePreviewTimer();
}

void CTarvikDlg::UpdatePreviewTimer() {
  // A running timer is not restarted, since a restart would push the next tick back.
  const bool wanted = lighting_ && lighting_->lighting_mode() && isVisible();
  if (!wanted) {
    preview_tick_.stop();
  } else if (!preview_tick_.isActive()) {
    preview_tick_.start(kPreviewTickMs);
  }
}

void CTarvikDlg::TintKeyPicture(int control_id, std::optional<QColor> tint) {
  skin::CPngButton* button = buttons_.ById(control_id);
  if (button == nullptr) return;  // the pictures are made at the first show
  // A picture that already shows this tint is not drawn again: a still effect costs nothing.
  if (tint) {
    if (button->IsFramed() && button->FrameColour() == *tint) return;
    button->SetFrame(*tint, kTintStrength, true);
  } else if (button->IsFramed()) {
    button->SetFrame(button->FrameColour(), kTintStrength, false);
  }
}

void CTarvikDlg::StartWindowTimer(int timer_id, int delay_ms) {
  // Only the lighting reread id is served; a repeated call restarts its single shot and so delays
  // the reread.
  if (timer_id == kTimerLightingReread) lighting_reread_.start(delay_ms);
}

// --- Commands ---

void CTarvikDlg::OnCommand(int id) {
  if (exiting_) return;
  // For example kIdProfile1 + 2 selects profile 2.
  if (id >= kIdProfile1 && id < kIdProfile1 + 3) {
    OnProfileButton(id - kIdProfile1);
    return;
  }
  switch (id) {
    case kIdOk:
      Apply();
      HideOrMinimise();
      break;
    case kIdCancel:
      HideOrMinimise();
      break;
    case kIdApply:
      Apply();
      break;
    case kIdLink:
      QDesktopServices::openUrl(QUrl(tray::ReadLinkAddress(options_.paths.main_skin_file)));
      break;
    case kIdHelp:
      OpenHelp();
      break;
    case kIdMinimise:
      showMinimized();
      break;
    case kIdClose:
    // The window's close button exits, while a close request from the window frame only hides (see
    // closeEvent).
    case tray::kCommandExit:
    case tray::kCommandClose:
      ExitPath();
      break;
    case kIdFlip1:
    case kIdFlip2:
      ToggleFlip();
      break;
    case kIdMenu:
      tray::ShowMainMenu(this, QCursor::pos(), options_.paths.language_file,
                         [this](int command) { OnCommand(command); });
      break;
    case tray::kCommandOpen:
      Open();
      break;
    case tray::kCommandAbout:
      about_->ShowAbout();
      break;
    case tray::kCommandImport:
      ImportFile();
      break;
    case tray::kCommandExport:
      ExportFile();
      break;
    case kIdMacro:
      OpenAssignment(kIdMacro);
      break;
    case kIdDefaults:
      RestoreDefaults();
      break;
    case kIdSceneButton:
      OpenProfileDialog();
      break;
    case lighting::kReportRateIds[0]:
    case lighting::kReportRateIds[1]:
    case lighting::kReportRateIds[2]:
    case lighting::kReportRateIds[3]:
      // Report-rate clicks are ignored until the lighting panel exists.
      if (panel_ != nullptr) panel_->ReportRateClicked(lighting::ReportRateOfControl(id));
      break;
    default:
      // Any other id goes to OpenAssignment, which opens nothing for ids that are not a key, G or
      // macro button.
      OpenAssignment(id);  // a key or G button; any other id opens nothing
      break;
  }
}

void CTarvikDlg::ToggleFlip() {
  // Flip alternates between 0 and 1. A failed save still applies the new value for this run.
  flip_ = flip_ == 0 ? 1 : 0;
  if (!settings_.Write(u"Flip", QString::number(flip_))) {
    prompter_.ShowMessage(
        QStringLiteral("The setting could not be saved; it lasts until you close the program."));
  }
  ApplyFlip();
}

void CTarvikDlg::ApplyFlip() {
  if (!buttons_.built()) return;
  // The first range is enabled while flip is 0, the second while it is 1; ids the skin lacks are
  // skipped.
  for (int id = kFlipFirstSetLow; id <= kFlipFirstSetHigh; ++id) {
    if (skin::CPngButton* button = buttons_.ById(id)) button->setEnabled(flip_ == 0);
  }
  for (int id = kFlipSecondSetLow; id <= kFlipSecondSetHigh; ++id) {
    if (skin::CPngButton* button = buttons_.ById(id)) button->setEnabled(flip_ == 1);
  }
  if (skin::CPngButton* indicator = buttons_.ById(kIdFlipIndicator)) {
    indicator->SetChecked(flip_ == 1, true);
  }
}

void CTarvikDlg::SetModified(bool modified) {
  modified_ = modified;
  if (skin::CPngButton* apply = buttons_.ById(kIdApply)) apply->setEnabled(modified);
}

void CTarvikDlg::RefreshKeys() {
  if (!running_) return;
  const int p = running_->session->cached_device_profile();
  // The device's cached profile wins when it is 0 to 2; otherwise, for example -1,
  // current_profile_ is used.
  RefreshKeyButtons(buttons_, edit_, p >= 0 && p <= 2 ? p : current_profile_, g_bank_b_);
}

void CTarvikDlg::UpdateSceneButton() {
  // -1 when there is no device link.
  const int p = running_ ? running_->session->cached_device_profile() : -1;
  const profiles::SceneButtonText text =
      profiles::SceneButton(p, platform::WorkingFilePath(options_.paths.data_folder));
  scene_caption_ = text.caption;
  scene_tooltip_ = text.tooltip;
  if (skin::CPngButton* scene = buttons_.ById(kIdSceneButton)) {
    scene->setText(scene_caption_);
    scene->SetCaptionStyle(true, kCaptionPoints, QString::fromLatin1(skin::kDefaultCaptionFace),
                           kCaptionColour, skin::caption::kDefault);
    scene->SetTooltip(scene_tooltip_, true);
  }
}

void CTarvikDlg::ShowSelectedProfile(int p) {
  for (int i = 0; i < 3; ++i) {
    if (skin::CPngButton* button = buttons_.ById(kIdProfile1 + i)) button->SetChecked(i == p, true);
  }
}

// --- Keyboard and window events ---

void CTarvikDlg::keyPressEvent(QKeyEvent* event) {
  // Keys that SwallowClosingKey takes never reach the base handler.
  if (!skin::SwallowClosingKey(*event)) CBaseDialog::keyPressEvent(event);
}

bool CTarvikDlg::eventFilter(QObject* watched, QEvent* event) {
  // While the keyboard worker runs, the controls take no input: no second Apply, no edit.
  if (keyboard_jobs_ > 0 && watched != this && IsInputEvent(event->type())) return true;
  // The arrow keys would step through the effects one keyboard write at a time.
  if (panel_ != nullptr && watched == panel_->EffectChooser() && IsArrowKeyEvent(*event)) {
    return true;
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CTarvikDlg::closeEvent(QCloseEvent* event) {
  // A close request only hides: the exit path alone ends the program.
  event->ignore();
  if (!exiting_) HideOrMinimise();
}

void CTarvikDlg::reject() {
  // Like a close request, a reject only hides; after the exit path starts it does nothing.
  if (!exiting_) HideOrMinimise();
}

void CTarvikDlg::ExitPath() {
  // Exit paths can come from a button, the tray and a /Kill message; only the first one runs.
  if (exiting_) return;
  exiting_ = true;
  hide();
  CloseSubDialogs();
  if (tray_) tray_->RemoveIcon();
  // Clearing the modified flag keeps the exit from leaving unsaved-edit state behind.
  SetModified(false);
  // Nothing waits for this window any more; the workers finish without it.
  sink_.Close();
  ui_prompter_.Close();
  // Emitted last; CTarvikApp's handler releases the single-instance claim and quits the event
  // loop.
  emit ExitRequested();
}

}  // namespace tarvik::app
