/*
 * Builds the lighting panel's skin-placed Qt controls from kPanelControls and turns each user
 * action into an engine operation run through PanelLink. Do counts operations still in flight in
 * pending_; while any are pending, the controls keep what the user just set, and once the last one
 * finishes, ShowValues redraws everything from the link's working values. Report reduces each
 * result to at most one file warning until a change succeeds again. ShowTransitions compares the
 * lighting mode and effect with the ones last shown and calls the window hooks only when they
 * change.
 */
#include "lighting/lighting_panel.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "device/device_result.h"
#include "lighting/lighting_engine.h"
#include "lighting/panel_style.h"
#include "skin/placement.h"
#include "skin/png_button.h"
#include "widgets/colour_button.h"
#include "widgets/picture_slider.h"

namespace tarvik::lighting {
namespace {

// The layout section from which every control's rectangle is read, both when placing controls and
// when moving the direction controls.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
// The steps drawn in the skin's slider tracks start this far from either end.
constexpr int kSliderEndMargin = 12;
// The four four-colour buttons; a button's position in this array is the choice 0..3 that it
// sends.
constexpr std::array<int, 4> kFourColourIds = {1194, 1195, 1196, 1197};

// The alpha channel is dropped; Qt channels run 0..255, so each one fits a byte.
Colour ToColour(const QColor& colour) {
  return MakeColour(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                    static_cast<uint8_t>(colour.blue()));
}

QColor ToQColor(Colour colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

}  // namespace

LightingPanel::LightingPanel(QWidget& window, Sources sources, PanelLink& link,
                             platform::Prompter& prompter, Hooks hooks,
                             std::array<skin::CPngButton*, 4> report_buttons)
    : QObject(&window),
      sources_(std::move(sources)),
      link_(link),
      prompter_(prompter),
      hooks_(std::move(hooks)),
      report_buttons_(report_buttons) {
  Build(window);
  Refresh();
}

LightingPanel::~LightingPanel() = default;

QWidget* LightingPanel::EffectChooser() const {
  return effects_;
}

const QPixmap& LightingPanel::Picture(const QString& name) {
  // Each picture is loaded from the skin folder once and then served from pictures_ by name.
  auto found = pictures_.find(name);
  if (found == pictures_.end()) {
    // A missing picture draws nothing; the control still works.
    found = pictures_.insert(name, QPixmap(QDir(sources_.skin_folder).filePath(name)));
  }
  return *found;
}

void LightingPanel::ShowPair(int id, const PicturePair& pictures, bool on) {
  auto* button = qobject_cast<skin::CPngButton*>(Control(id));
  // An id that is missing or not a picture button is ignored, so callers need no check.
  if (button == nullptr) return;
  button->SetLookPair(Picture(pictures.off), Picture(pictures.on), true, on);
}

// --- Building ---

void LightingPanel::Build(QWidget& window) {
  // Each control is created, placed from its own skin key, styled and registered under its id; a
  // failed placement is not reported.
  for (const PanelControl& control : kPanelControls) {
    QWidget* widget = Make(window, control);
    (void)skin::PlaceControl(*widget, *sources_.layout, kButtonInfo,
                             QString::fromLatin1(control.skin_key));
    widget->setStyleSheet(PanelStyleSheet());
    controls_.insert(control.id, widget);
  }
  // Looked up after every control exists; qobject_cast gives null when an id's control is of
  // another kind.
  brightness_ = qobject_cast<widgets::PictureSlider*>(Control(kIdBrightness));
  speed_ = qobject_cast<widgets::PictureSlider*>(Control(kIdSpeed));
  effects_ = qobject_cast<QComboBox*>(Control(kIdEffects));
  user_modes_ = qobject_cast<QComboBox*>(Control(kIdUserModes));
}

QWidget* LightingPanel::Make(QWidget& window, const PanelControl& control) {
  switch (control.kind) {
    case PanelKind::kText: {
      // The caption section depends on the language; a missing key gives an empty label.
      const QString caption = sources_.layout->String(
          CaptionSection(sources_.language), QString::fromLatin1(control.caption_key), QString());
      return new QLabel(caption, &window);
    }
    case PanelKind::kPicture: {
      auto* button = new skin::CPngButton(&window);
      // The bitmaps are the control's own size: drawn from its top left corner.
      button->SetLooks(1, 1, skin::LookSet{});
      const int id = control.id;
      connect(button, &QAbstractButton::clicked, this, [this, id] {
        // One click handler per picture button, which decides what to do from the button's id.
        if (id == kIdLightingSwitch) {
          ToggleLightingMode();
        } else if (id == kIdDirectionFirst || id == kIdDirectionSecond) {
          OnDirection(id == kIdDirectionFirst ? kDirectionFirst : kDirectionSecond);
        } else if (id == kIdMainRandom || id == kIdReactiveRandom) {
          Do([](LightingEngine& engine) { return engine.ToggleRandomColour(); });
        } else if (id == kIdToolPaint || id == kIdToolBase) {
          // Both tool pictures change at once, before the engine answers.
          const int tool = id == kIdToolPaint ? 0 : 1;
          ShowPair(kIdToolPaint, ToolPaintPictures(), tool == 0);
          ShowPair(kIdToolBase, ToolBasePictures(), tool == 1);
          Do([tool](LightingEngine& engine) { return engine.SetTool(tool); });
        } else {
          // The position of the id in kFourColourIds is the choice. An id not in the list gives 4,
          // which lights no picture and which SetFourColour refuses.
          const int choice = static_cast<int>(
              std::find(kFourColourIds.begin(), kFourColourIds.end(), id) - kFourColourIds.begin());
          for (int k = 0; k < 4; ++k)
            ShowPair(kFourColourIds[k], FourColourPictures(k), k == choice);
          Do([choice](LightingEngine& engine) { return engine.SetFourColour(choice); });
        }
      });
      return button;
    }
    case PanelKind::kEffectList: {
      auto* chooser = new QComboBox(&window);
      // Qt emits activated only for a user's choice, not when the code sets the current index.
      connect(chooser, &QComboBox::activated, this, &LightingPanel::OnEffectActivated);
      return chooser;
    }
    case PanelKind::kSlider: {
      auto* slider = new widgets::PictureSlider(&window);
      // Five positions, 0..4, matching the engine's slider range.
      slider->SetRange(0, kSliderMax);
      slider->SetEndMargin(kSliderEndMargin);
      if (control.id == kIdBrightness) {
        connect(slider, &widgets::PictureSlider::PositionChanged, this,
                &LightingPanel::OnBrightnessMoved);
      } else {
        connect(slider, &widgets::PictureSlider::PositionChanged, this,
                &LightingPanel::OnSpeedMoved);
      }
      return slider;
    }
    case PanelKind::kColour: {
      auto* button = new widgets::ColourButton(&window);
      const int id = control.id;
      connect(button, &widgets::ColourButton::ColourChosen, this, [this, id](const QColor& c) {
        // The main and reactive colour buttons both set the single block colour; the other two set
        // user-effect colours.
        if (id == kIdMainColour || id == kIdReactiveColour) {
          OnEffectColour(id, c);
        } else if (id == kIdPaintColour) {
          Do([colour = ToColour(c)](LightingEngine& e) { return e.SetPaintColour(colour); });
        } else {
          Do([colour = ToColour(c)](LightingEngine& e) { return e.SetBaseColour(colour); });
        }
      });
      return button;
    }
    case PanelKind::kUserModeList: {
      auto* chooser = new QComboBox(&window);
      // Typed text renames the current mode instead of adding an item, and no completer replaces
      // what is typed.
      chooser->setEditable(true);
      chooser->setInsertPolicy(QComboBox::NoInsert);
      chooser->setCompleter(nullptr);
      chooser->lineEdit()->setMaxLength(kUserModeNameMaxLength);
      connect(chooser, &QComboBox::activated, this, &LightingPanel::OnUserModeActivated);
      connect(chooser->lineEdit(), &QLineEdit::textEdited, this, &LightingPanel::OnUserModeEdited);
      connect(chooser->lineEdit(), &QLineEdit::editingFinished, this,
              &LightingPanel::OnUserModeEditFinished);
      return chooser;
    }
  }
  // Any kind not handled above gets an empty widget, so every id still has a control.
  return new QWidget(&window);
}

// --- Operations ---

void LightingPanel::Do(PanelLink::Operation operation, std::function<void(int)> then) {
  // Counts operations started and not yet answered. The QPointer lets an answer that arrives after
  // the panel is gone do nothing.
  ++pending_;
  QPointer<LightingPanel> self(this);
  link_.Run(std::move(operation), [self, then = std::move(then)](int result) {
    if (self == nullptr) return;
    --self->pending_;
    // A given continuation replaces the usual Report.
    if (then) {
      then(result);
    } else {
      self->Report(result);
    }
    // The values the user set meanwhile were shown as set; now the engine's are.
    if (self->pending_ == 0) self->ShowValues();
  });
}

void LightingPanel::Report(int result) {
  // The keyboard's answers are not shown (the settings went out, whatever it said); files
  // the panel cannot keep its changes in are, once until a change is kept again.
  if (result != kFileNotSaved && result != kNoDefaultColours) {
    // Device errors are neither shown nor reset the warning; only kOk resets it, so the next file
    // failure is shown again.
    if (result == device::kOk) file_warning_shown_ = false;
    return;
  }
  // After a file warning, any further file failures stay silent until a kOk.
  if (file_warning_shown_) return;
  file_warning_shown_ = true;
  prompter_.ShowMessage(
      result == kFileNotSaved
          ? QStringLiteral("The lighting settings could not be saved in %1. The change is not "
                           "kept.")
                .arg(QDir::toNativeSeparators(sources_.data_folder))
          : QStringLiteral("The default user colours could not be read from %1, so the user "
                           "colours were kept.")
                .arg(QDir::toNativeSeparators(sources_.data_folder)));
}

void LightingPanel::ToggleLightingMode() {
  // The target mode is the opposite of the one the engine holds, not the one the switch shows.
  const bool on = !link_.working().lighting_mode;
  // Lighting shows the keyboard's own profile: the scene switcher goes there first, and may
  // refuse (an editor open) with its own message.
  if (on && !hooks_.switch_scene(hooks_.keyboard_profile())) return;
  // If the scene switch refuses, the early return above sends nothing and the switch picture is
  // left unchanged.
  Do(
      [on](LightingEngine& engine) {
        // Both returns must be int so the lambda has a single deduced return type.
        if (engine.SetLightingMode(on)) return static_cast<int>(device::kOk);
        // Not kept: the mode stays as dadu.ini says, so a later read agrees with the panel.
        (void)engine.SetLightingMode(!on);
        return kFileNotSaved;
      },
      [this](int result) {
        // Only kFileNotSaved gives a message here; device results from this operation are not
        // reported.
        if (result == kFileNotSaved) {
          prompter_.ShowMessage(
              QStringLiteral("Lighting mode could not be saved in %1, so it stays as it was.")
                  .arg(QDir::toNativeSeparators(sources_.data_folder)));
        }
      });
}

void LightingPanel::OnEffectActivated(int index) {
  // Choosing the row that already holds the working effect sends nothing.
  if (index == ChooserIndexOf(link_.effects(), link_.working().effect)) return;
  Do([index](LightingEngine& engine) { return engine.SelectEffect(index); });
}

void LightingPanel::OnBrightnessMoved(int position) {
  // The track picture follows the slider at once; the engine's answer comes later.
  brightness_->SetTrackPicture(Picture(BrightnessTrack(position)));
  Do([position](LightingEngine& engine) { return engine.SetBrightness(position); });
}

void LightingPanel::OnSpeedMoved(int position) {
  speed_->SetTrackPicture(Picture(SpeedTrack(position)));
  Do([position](LightingEngine& engine) { return engine.SetSpeed(position); });
}

void LightingPanel::OnDirection(int direction) {
  // The direction pictures change at once for the working effect's layout.
  ShowDirection(link_.working().effect, direction);
  Do([direction](LightingEngine& engine) { return engine.SetDirection(direction); });
}

void LightingPanel::OnEffectColour(int group_id, const QColor& colour) {
  // Both groups show the colour at once, random colours off, and so do the keys.
  for (const int id : {kIdMainColour, kIdReactiveColour}) {
    if (id == group_id) continue;
    if (auto* other = qobject_cast<widgets::ColourButton*>(Control(id))) other->SetColour(colour);
  }
  ShowPair(kIdMainRandom, RandomPictures(), false);
  ShowPair(kIdReactiveRandom, RandomPictures(), false);
  hooks_.tint_all_keys(colour);
  Do([c = ToColour(colour)](LightingEngine& engine) { return engine.SetEffectColour(c); });
}

void LightingPanel::ReportRateClicked(int choice) {
  // A choice outside 0..3 changes no button and sends nothing.
  if (choice < 0 || choice > kLastChoice) return;
  for (int k = 0; k < 4; ++k) {
    if (report_buttons_[k] != nullptr) report_buttons_[k]->SetChecked(k == choice, true);
  }
  Do([choice](LightingEngine& engine) { return engine.SetReportRate(choice); });
}

void LightingPanel::PaintKey(int control_id) {
  // The engine paints only in the user effect; elsewhere a click does nothing.
  Do([control_id](LightingEngine& engine) { return engine.PaintKey(control_id); },
     [this](int result) { Report(result == kNotAllowed ? device::kOk : result); });
}

void LightingPanel::RestoreDefaults() {
  Do([](LightingEngine& engine) { return engine.RestoreLightingDefaults(); },
     [this](int result) {
       Report(result);
       // Runs after the engine has finished restoring, so the preview starts from the restored
       // values.
       hooks_.preview_tick();
     });
}

void LightingPanel::OnUserModeActivated(int index) {
  // Picking the mode that is already current sends nothing.
  if (index == link_.user_effect().mode) return;
  Do([index](LightingEngine& engine) { return engine.SelectUserMode(index); });
}

void LightingPanel::OnUserModeEdited(const QString& name) {
  // Every keystroke that leaves a valid name renames the mode straight away.
  switch (CheckUserModeName(name)) {
    case NameCheck::kOk:
      Do([name](LightingEngine& engine) { return engine.RenameUserMode(name); });
      break;
    case NameCheck::kEmpty:
      break;  // still typing: an empty name is refused when the editing ends
    case NameCheck::kControlCharacter:
      // The edit goes back to the kept name, so the refused text is never sent.
      KeepUserModeName(QStringLiteral("A user mode's name must be one line."));
      break;
  }
}

void LightingPanel::OnUserModeEditFinished() {
  // Only an empty text is checked here; any other text was already handled keystroke by keystroke.
  if (user_modes_->lineEdit()->text().isEmpty()) {
    KeepUserModeName(QStringLiteral("A user mode's name cannot be empty."));
  }
}

void LightingPanel::KeepUserModeName(const QString& why) {
  // A mode outside the name list keeps an empty name.
  const int mode = link_.user_effect().mode;
  const QString kept = mode >= 0 && mode < kUserModes
                           ? link_.user_mode_names()[static_cast<std::size_t>(mode)]
                           : QString();
  user_modes_->lineEdit()->setText(kept);
  prompter_.ShowMessage(why + QStringLiteral(" The name stays \"%1\".").arg(kept));
}

// --- Showing ---

void LightingPanel::Refresh() {
  // Runs even while operations are pending, so mode and effect changes reach the window at once.
  ShowTransitions();
  // While the user's own changes are on their way, the controls keep showing them.
  if (pending_ == 0) ShowValues();
}

void LightingPanel::ShowTransitions() {
  const WorkingValues& working = link_.working();
  // An effect change counts only in lighting mode. The shown values are stored before the early
  // return, so each change triggers once; for example, turning the mode off clears the key
  // pictures and shows the assignments.
  const bool mode_changed = working.lighting_mode != shown_mode_;
  const bool effect_changed = working.lighting_mode && working.effect != shown_effect_;
  shown_mode_ = working.lighting_mode;
  shown_effect_ = working.effect;
  if (!mode_changed && !effect_changed) return;
  hooks_.clear_key_pictures();
  if (!working.lighting_mode) {
    hooks_.show_assignments();
    return;
  }
  hooks_.preview_tick();
}

void LightingPanel::ShowValues() {
  const WorkingValues& working = link_.working();
  // Every control is set from the working values, overwriting anything shown while operations were
  // pending.
  ShowEffects();
  for (int k = 0; k < 4; ++k) {
    if (report_buttons_[k] != nullptr)
      report_buttons_[k]->SetChecked(k == working.report_rate, true);
  }
  const int brightness = BrightnessPosition(working.brightness);
  brightness_->SetPosition(brightness);
  brightness_->SetTrackPicture(Picture(BrightnessTrack(brightness)));
  const int speed = SpeedPosition(working.speed);
  speed_->SetPosition(speed);
  speed_->SetTrackPicture(Picture(SpeedTrack(speed)));

  // Both colour buttons show the one block colour.
  for (const int id : {kIdMainColour, kIdReactiveColour}) {
    if (auto* button = qobject_cast<widgets::ColourButton*>(Control(id))) {
      button->SetColour(ToQColor(working.colour));
    }
  }
  ShowPair(kIdMainRandom, RandomPictures(), working.random_colour);
  ShowPair(kIdReactiveRandom, RandomPictures(), working.random_colour);
  ShowUserModes();
  const int four = ShownFourColour(working.four_colour);
  // Exactly one four-colour picture is on: the one whose position equals the shown choice.
  for (int k = 0; k < 4; ++k)
    ShowPair(kFourColourIds[k], FourColourPictures(k), k == four);
  ShowDirection(working.effect, working.direction);
  ShowPair(kIdLightingSwitch, SwitchPictures(), working.lighting_mode);
  ShowVisibility();
}

void LightingPanel::ShowEffects() {
  const std::vector<EffectItem>& items = link_.effects();
  // Signals are blocked for the whole function, so rebuilding the list and setting its index reach
  // no handler.
  const QSignalBlocker blocker(effects_);
  // The list is rebuilt only when its length or any row's text differs, which leaves an unchanged
  // chooser alone.
  bool same = effects_->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < effects_->count(); ++i) {
    same = effects_->itemText(i) == items[static_cast<std::size_t>(i)].name;
  }
  if (!same) {
    effects_->clear();
    for (const EffectItem& item : items)
      effects_->addItem(item.name);
  }
  // With setCurrentIndex, an index of −1 leaves no row chosen.
  effects_->setCurrentIndex(ChooserIndexOf(items, link_.working().effect));
}

void LightingPanel::ShowUserModes() {
  const auto& names = link_.user_mode_names();
  const UserEffectValues& user = link_.user_effect();
  const QSignalBlocker blocker(user_modes_);
  QLineEdit* edit = user_modes_->lineEdit();
  // The cursor is saved before any item text changes, and is put back only while the user is
  // typing in the edit.
  const int cursor = edit->cursorPosition();
  // Items are added only when the count is wrong; otherwise only the texts that differ are
  // replaced.
  if (user_modes_->count() != kUserModes) {
    user_modes_->clear();
    for (const QString& name : names)
      user_modes_->addItem(name);
  }
  for (int n = 0; n < kUserModes; ++n) {
    const QString& name = names[static_cast<std::size_t>(n)];
    // Replacing the item being edited resets its text: the cursor stays where it was.
    if (user_modes_->itemText(n) != name) user_modes_->setItemText(n, name);
  }
  // The current index is set only when it differs, so an unchanged mode keeps the text being
  // typed.
  if (user_modes_->currentIndex() != user.mode) user_modes_->setCurrentIndex(user.mode);
  if (edit->hasFocus()) edit->setCursorPosition(cursor);

  if (auto* paint = qobject_cast<widgets::ColourButton*>(Control(kIdPaintColour))) {
    paint->SetColour(ToQColor(user.settings.paint));
  }
  if (auto* base = qobject_cast<widgets::ColourButton*>(Control(kIdBaseColour))) {
    base->SetColour(ToQColor(user.settings.base));
  }
  ShowPair(kIdToolPaint, ToolPaintPictures(), user.settings.tool == 0);
  ShowPair(kIdToolBase, ToolBasePictures(), user.settings.tool == 1);
}

void LightingPanel::ShowDirection(int effect, int direction) {
  const DirectionPlacement placement = DirectionPlacementOf(effect);
  // The caption and both direction buttons move to rectangles chosen by the effect's placement
  // keys.
  const std::array<std::pair<int, QString>, 3> places = {{{kIdDirectionCaption, placement.caption},
                                                          {kIdDirectionFirst, placement.first},
                                                          {kIdDirectionSecond, placement.second}}};
  for (const auto& [id, key] : places) {
    // Moved only: each control keeps its own skin key as its name.
    if (QWidget* control = Control(id)) {
      control->setGeometry(skin::ReadRectRecord(*sources_.layout, kButtonInfo, key).Rect());
    }
  }
  const DirectionPictureSet pictures = DirectionPicturesOf(effect);
  // The two pictures are opposite, so exactly one direction shows as chosen.
  const bool first = FirstDirectionChosen(direction);
  ShowPair(kIdDirectionFirst, pictures.first, first);
  ShowPair(kIdDirectionSecond, pictures.second, !first);
}

void LightingPanel::ShowVisibility() {
  const WorkingValues& working = link_.working();
  // What is visible depends on the effect, the lighting mode and whether any effects were read;
  // each control is shown or hidden by its group.
  const PanelVisibility shown =
      VisibilityOf(working.effect, working.lighting_mode, !link_.effects().empty());
  for (const PanelControl& control : kPanelControls) {
    if (QWidget* widget = Control(control.id)) widget->setVisible(shown.Shows(control.group));
  }
}

}  // namespace tarvik::lighting
