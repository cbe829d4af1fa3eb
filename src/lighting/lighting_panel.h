// The lighting panel of the main window: its controls, placed from the main skin file with
// their skin keys as object names, shown by the effect in force, and every change the user
// makes handed to the lighting engine through a PanelLink. The panel keeps no lighting state
// of its own: it shows the link's copy of what the engine showed last.
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>

#include "lighting/panel_link.h"
#include "lighting/panel_rules.h"
#include "platform/ini_document.h"
#include "platform/prompter.h"

class QComboBox;
class QLabel;
class QWidget;

namespace tarvik::skin {
class CPngButton;
}
namespace tarvik::widgets {
class ColourButton;
class PictureSlider;
}  // namespace tarvik::widgets

namespace tarvik::lighting {

class LightingPanel final : public QObject {
  Q_OBJECT

 public:
  struct Sources {
    const platform::IniDocument* layout = nullptr;  // Skins/Main.ini, already read
    QString skin_folder;                            // the panel's bitmaps
    QString data_folder;                            // named in the messages about its files
    int language = 0;                               // 1: Control_Name1, else Control_Name
  };
  struct Hooks {
    // Asked before lighting mode starts, with the keyboard's on-board profile (-1 when not
    // known): moves the window to that scene; false when the switch was refused.
    std::function<bool(int target)> switch_scene;
    std::function<int()> keyboard_profile;
    // Removes every tint and pressed look from the keyboard picture.
    std::function<void()> clear_key_pictures;
    // Lighting mode ended: the key pictures show the key assignments again.
    std::function<void()> show_assignments;
    std::function<void(const QColor&)> tint_all_keys;
    std::function<void()> preview_tick;
  };

  // Makes the controls on the window. The report-rate buttons are the window's own image
  // buttons (FUNC_REPORT1..4); their clicks come back through ReportRateClicked.
  LightingPanel(QWidget& window, Sources sources, PanelLink& link, platform::Prompter& prompter,
                Hooks hooks, std::array<skin::CPngButton*, 4> report_buttons);
  ~LightingPanel() override;

  // Shows the link's values: the lighting mode, the effect and everything it uses.
  void Refresh();

  void ToggleLightingMode();
  void ReportRateClicked(int choice);
  // A key button or the Fn button clicked in lighting mode.
  void PaintKey(int control_id);
  // The lighting part of restoring the defaults.
  void RestoreDefaults();

  // The effect chooser: the window swallows the arrow keys while it has the focus.
  QWidget* EffectChooser() const;
  // Every control the panel made, by id (nullptr for others).
  QWidget* Control(int id) const { return controls_.value(id, nullptr); }
  QList<QWidget*> Controls() const { return controls_.values(); }
  // Operations handed to the engine whose result has not come back yet.
  int pending() const { return pending_; }

 private:
  void Build(QWidget& window);
  QWidget* Make(QWidget& window, const PanelControl& control);
  const QPixmap& Picture(const QString& name);
  void ShowPair(int id, const PicturePair& pictures, bool on);

  // Runs an engine operation; every result is checked on its return.
  void Do(PanelLink::Operation operation, std::function<void(int)> then = {});
  void Report(int result);

  void ShowTransitions();
  void ShowValues();
  void ShowEffects();
  void ShowUserModes();
  void ShowDirection(int effect, int direction);
  void ShowVisibility();

  void OnEffectActivated(int index);
  void OnBrightnessMoved(int position);
  void OnSpeedMoved(int position);
  void OnDirection(int direction);
  void OnEffectColour(int group_id, const QColor& colour);
  void OnUserModeActivated(int index);
  void OnUserModeEdited(const QString& name);
  void OnUserModeEditFinished();
  void KeepUserModeName(const QString& why);

  Sources sources_;
  PanelLink& link_;
  platform::Prompter& prompter_;
  Hooks hooks_;
  std::array<skin::CPngButton*, 4> report_buttons_;
  QHash<int, QWidget*> controls_;
  QHash<QString, QPixmap> pictures_;
  QComboBox* effects_ = nullptr;
  QComboBox* user_modes_ = nullptr;
  widgets::PictureSlider* brightness_ = nullptr;
  widgets::PictureSlider* speed_ = nullptr;

  int pending_ = 0;
  bool file_warning_shown_ = false;
  // What the keyboard picture shows: lighting mode and effect as last refreshed.
  bool shown_mode_ = false;
  int shown_effect_ = -1;
};

}  // namespace tarvik::lighting
