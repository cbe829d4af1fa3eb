// The main window's side of the lighting panel: making it with the window's controls, the key
// pictures it tints and clears, painting keys in lighting mode, and the seam to the scene
// switch that lighting mode starts with.
#include "app/main_ids.h"
#include "app/tarvik_dlg.h"
#include "keys/keyboard_picture.h"
#include "lighting/colour_slots.h"
#include "lighting/lighting_panel.h"
#include "lighting/panel_rules.h"
#include "lighting/preview/effect_preview.h"
#include "text/language_texts.h"

namespace tarvik::app {

void CTarvikDlg::BuildLightingPanel() {
  if (panel_ != nullptr || !lighting_) return;
  std::array<skin::CPngButton*, 4> report_buttons{};
  for (std::size_t k = 0; k < report_buttons.size(); ++k) {
    report_buttons[k] = buttons_.ById(lighting::kReportRateIds[k]);
  }
  lighting::LightingPanel::Hooks hooks;
  hooks.switch_scene = [this](int target) { return SwitchToScene(target); };
  hooks.keyboard_profile = [this] {
    // The profile last read or written; asking the keyboard here could hold the window.
    return running_ ? running_->session->cached_device_profile() : -1;
  };
  hooks.clear_key_pictures = [this] { ClearKeyPictures(); };
  hooks.show_assignments = [this] { RefreshKeys(); };
  hooks.tint_all_keys = [this](const QColor& colour) { TintAllKeys(colour); };
  hooks.preview_tick = [this] { RunPreviewTick(); };
  panel_ = new lighting::LightingPanel(
      *this,
      lighting::LightingPanel::Sources{&Layout(), SkinFolder(), options_.paths.data_folder,
                                       text::LanguageSetting(options_.paths.language_file)},
      *lighting_, prompter_, std::move(hooks), report_buttons);
  for (QWidget* control : panel_->Controls())
    control->installEventFilter(this);
}

void CTarvikDlg::RefreshLighting() {
  if (panel_ != nullptr) panel_->Refresh();
  UpdatePreviewTimer();
}

void CTarvikDlg::ClearKeyPictures() {
  for (const int id : lighting::preview::PictureControlIds()) {
    skin::CPngButton* button = buttons_.ById(id);
    if (button == nullptr) continue;
    TintKeyPicture(id, std::nullopt);
    button->setDown(false);
  }
}

void CTarvikDlg::TintAllKeys(const QColor& colour) {
  for (const int id : lighting::preview::PictureControlIds())
    TintKeyPicture(id, colour);
}

void CTarvikDlg::RunPreviewTick() {
  if (lighting_ && isVisible() && buttons_.built()) lighting_->Tick();
}

bool CTarvikDlg::PaintInLightingMode(int control_id) {
  if (!lighting_ || !lighting_->lighting_mode()) return false;
  if (lighting::PaintableKeyOfControl(control_id) < 0) return false;
  if (panel_ != nullptr) panel_->PaintKey(control_id);
  return true;
}

}  // namespace tarvik::app
