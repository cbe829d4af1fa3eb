// The lighting panel's rules without widgets: its controls with their ids, skin keys and
// captions, which of them each effect shows, where the direction controls stand and which
// pictures every picture control shows for a value.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace tarvik::lighting {

// Which rule decides whether a control is shown.
enum class PanelGroup {
  kAlways,  // the lighting caption and switch, the report-rate caption
  kEffects,
  kBrightness,
  kSpeed,
  kDirection,
  kMainColour,
  kReactiveColour,
  kFourColour,
  kUserColours,
};

enum class PanelKind { kText, kPicture, kEffectList, kSlider, kColour, kUserModeList };

struct PanelControl {
  int id;
  const char* skin_key;
  const char* caption_key;  // nullptr: no caption
  PanelKind kind;
  PanelGroup group;
};

// Control ids the panel's code refers to by name.
enum PanelId : int {
  kIdReportRate0 = 1147,  // FUNC_REPORT1; 1168..1170 are FUNC_REPORT2..4
  kIdDirectionCaption = 1148,
  kIdDirectionFirst = 1149,   // the left, up or spread picture: direction 255
  kIdDirectionSecond = 1150,  // the right, down or converge picture: direction 0
  kIdReactiveColour = 1152,
  kIdMainColour = 1155,
  kIdMainRandom = 1156,
  kIdPaintColour = 1160,
  kIdBaseColour = 1162,
  kIdToolPaint = 1164,
  kIdToolBase = 1165,
  kIdLightingSwitch = 1167,
  kIdReactiveRandom = 1175,
  kIdBrightness = 1178,
  kIdSpeed = 1179,
  kIdFourColourRed = 1194,  // 1195 yellow, 1196 green, 1197 blue
  kIdUserModes = 1198,
  kIdEffects = 1146,
};

// Every control the panel makes (the report-rate buttons and the busy picture are the main
// window's buttons).
extern const std::array<PanelControl, 31> kPanelControls;
inline constexpr std::array<int, 4> kReportRateIds = {1147, 1168, 1169, 1170};
// The report-rate choice of a button id, or -1.
int ReportRateOfControl(int control_id);

// What the panel shows for an effect. Outside lighting mode, or while the effect list is
// unknown (empty chooser), only the controls that are always there. An effect the program has
// no behaviour for shows the chooser alone, so another effect can still be chosen.
struct PanelVisibility {
  bool chooser = false;
  bool brightness = false;
  bool speed = false;
  bool direction = false;
  bool main_colour = false;
  bool reactive_colour = false;
  bool four_colour = false;
  bool user_effect = false;
  bool Shows(PanelGroup group) const;
  friend bool operator==(const PanelVisibility&, const PanelVisibility&) = default;
};
PanelVisibility VisibilityOf(int effect, bool lighting_mode, bool has_effects);

// The skin keys the direction controls are placed by for an effect.
struct DirectionPlacement {
  QString caption;
  QString first;
  QString second;
};
DirectionPlacement DirectionPlacementOf(int effect);

// A two-state picture: the file shown off (not chosen) and on (chosen).
struct PicturePair {
  QString off;
  QString on;
  friend bool operator==(const PicturePair&, const PicturePair&) = default;
};
// The direction pictures of an effect: the first (255) and the second (0) picture.
struct DirectionPictureSet {
  PicturePair first;
  PicturePair second;
};
DirectionPictureSet DirectionPicturesOf(int effect);
// Whether a stored direction shows the first picture chosen: 0 is the second, any other value
// counts as 255, as the preview takes it.
inline bool FirstDirectionChosen(int direction) {
  return direction != 0;
}

PicturePair SwitchPictures();  // the lighting mode switch
PicturePair RandomPictures();  // both random-colour switches
// The tool pictures: 1164 is on for tool 0, 1165 for tool 1.
PicturePair ToolPaintPictures();
PicturePair ToolBasePictures();
// Four-colour choice k (0 red, 1 yellow, 2 green, 3 blue).
PicturePair FourColourPictures(int choice);
// The choice shown for a stored value: one above 3 (or below 0) shows red.
int ShownFourColour(int choice);

// The slider positions for stored values, kept in 0..4.
int BrightnessPosition(int brightness);
int SpeedPosition(int speed);  // the stored speed is 4 minus the position
// Track pictures: brightness position p shows "p.bmp", speed position q shows "(6 + q).bmp".
QString BrightnessTrack(int position);
QString SpeedTrack(int position);

// The sections of the main skin file the captions are read from, by language setting.
QString CaptionSection(int language);

// A user-mode name is stored as one INI value: it must not be empty, and no line break or
// other control character may split the file's line.
enum class NameCheck { kOk, kEmpty, kControlCharacter };
NameCheck CheckUserModeName(QStringView name);
// Longer values are cut when the file is read back.
inline constexpr int kUserModeNameMaxLength = 259;

}  // namespace tarvik::lighting
