/*
 * Implements the widget-free panel rules as plain functions of an effect number or a stored value.
 * VisibilityOf turns the effect's uses from UsesOf into per-group flags, and
 * PanelVisibility::Shows maps each control's group in kPanelControls onto those flags, so the
 * table and the flags decide together what is on screen. The placement, picture and track
 * functions derive skin keys and file names from the same effect uses or from clamped stored
 * values. CheckUserModeName tests a name before it is written as one INI value.
 */
#include "lighting/panel_rules.h"

#include <algorithm>

#include "lighting/lighting_block.h"

namespace tarvik::lighting {

using enum PanelGroup;
using enum PanelKind;

// Each entry holds the id, the skin key, the caption key or nullptr, the kind and the visibility
// group; the count 31 must equal the one in the header's extern declaration.
const std::array<PanelControl, 31> kPanelControls = {{
    {1171, "CONTROL_DengStatic", "Deng", kText, kAlways},
    {1167, "CONTROL_DengStaPic", nullptr, kPicture, kAlways},
    {1146, "CONTROL_XGcombox", nullptr, kEffectList, kEffects},
    {1172, "CONTROL_LightStatic", "Light", kText, kBrightness},
    {1178, "CONTROL_LightSlider", nullptr, kSlider, kBrightness},
    {1166, "CONTROL_SpeedStatic", "Speed", kText, kSpeed},
    {1179, "CONTROL_SpeedSlider", nullptr, kSlider, kSpeed},
    {1148, "CONTROL_BLFXStatic", "FX", kText, kDirection},
    {1149, "CONTROL_BLFXLStaPic", nullptr, kPicture, kDirection},
    {1150, "CONTROL_BLFXRStaPic", nullptr, kPicture, kDirection},
    {1154, "CONTROL_HXysStatic", "Color", kText, kMainColour},
    {1155, "CONTROL_HXysButton", nullptr, kColour, kMainColour},
    {1156, "CONTROL_HXsjsStaPic", nullptr, kPicture, kMainColour},
    {1173, "CONTROL_HXsjsStatic", "DC", kText, kMainColour},
    {1151, "CONTROL_FYYSStatic", "Color", kText, kReactiveColour},
    {1152, "CONTROL_FYYSButton", nullptr, kColour, kReactiveColour},
    {1175, "CONTROL_FYSJSStaPic", nullptr, kPicture, kReactiveColour},
    {1176, "CONTROL_FYSJSStatic", "DC", kText, kReactiveColour},
    {1194, "CONTROL_HONGPIC", nullptr, kPicture, kFourColour},
    {1195, "CONTROL_HUANGPIC", nullptr, kPicture, kFourColour},
    {1196, "CONTROL_LVPIC", nullptr, kPicture, kFourColour},
    {1197, "CONTROL_LANPIC", nullptr, kPicture, kFourColour},
    {1159, "CONTROL_USERysStatic", "Color", kText, kUserColours},
    {1160, "CONTROL_USERysButton", nullptr, kColour, kUserColours},
    {1161, "CONTROL_USERjsStatic", "JColor", kText, kUserColours},
    {1162, "CONTROL_USERjsButton", nullptr, kColour, kUserColours},
    {1163, "CONTROL_USERgjStatic", "Tool", kText, kUserColours},
    {1164, "CONTROL_USERgjStaPic1", nullptr, kPicture, kUserColours},
    {1165, "CONTROL_USERgjStaPic2", nullptr, kPicture, kUserColours},
    {1198, "CONTROL_umCombo", nullptr, kUserModeList, kUserColours},
    {1204, "CONTROL_UsbStatic", "Usb", kText, kAlways},
}};

// A linear search of four ids where the choice is the position: 1147 gives 0, 1169 gives 2, and
// any other id gives -1.
int ReportRateOfControl(int control_id) {
  const auto* found = std::find(kReportRateIds.begin(), kReportRateIds.end(), control_id);
  return found == kReportRateIds.end() ? -1 : static_cast<int>(found - kReportRateIds.begin());
}

bool PanelVisibility::Shows(PanelGroup group) const {
  switch (group) {
    case kAlways:
      return true;
    case PanelGroup::kEffects:
      return chooser;
    case kBrightness:
      return brightness;
    case kSpeed:
      return speed;
    case kDirection:
      return direction;
    case kMainColour:
      return main_colour;
    case kReactiveColour:
      return reactive_colour;
    case kFourColour:
      return four_colour;
    case kUserColours:
      return user_effect;
  }
  // Reached only for a value outside the enumerators, such as one made by a cast; such a group is
  // hidden.
  return false;
}

PanelVisibility VisibilityOf(int effect, bool lighting_mode, bool has_effects) {
  PanelVisibility shown;
  // Outside lighting mode, or with an empty effect list, every flag stays false, so only the
  // kAlways controls show.
  if (!lighting_mode || !has_effects) return shown;
  shown.chooser = true;
  const EffectUses uses = UsesOf(effect);
  // An effect that UsesOf does not know keeps only the chooser, so another effect can still be
  // picked.
  if (!uses.known) return shown;
  shown.brightness = uses.brightness;
  shown.speed = uses.speed;
  shown.direction = uses.direction != DirectionPictures::kNone;
  // Both colour rows come from the one ColourGroup value, so at most one of them is shown.
  shown.main_colour = uses.colour == ColourGroup::kMain;
  shown.reactive_colour = uses.colour == ColourGroup::kReactive;
  shown.four_colour = uses.four_colour;
  shown.user_effect = uses.user_colours;
  return shown;
}

DirectionPlacement DirectionPlacementOf(int effect) {
  // The left-right and up-down effects have placements of their own; the rest use the plain keys.
  const DirectionPictures kind = UsesOf(effect).direction;
  // Example: a left-right effect places its caption by "CONTROL_BLFXStatic2" and its pictures by
  // the keys ending in 2, an up-down effect uses 3, and every other effect uses the plain keys
  // from kPanelControls.
  const QString suffix = kind == DirectionPictures::kLeftRight ? QStringLiteral("2")
                         : kind == DirectionPictures::kUpDown  ? QStringLiteral("3")
                                                               : QString();
  return {QStringLiteral("CONTROL_BLFXStatic") + suffix,
          QStringLiteral("CONTROL_BLFXLStaPic") + suffix,
          QStringLiteral("CONTROL_BLFXRStaPic") + suffix};
}

// kLeftRight and kNone fall through to the left and right pictures, so an effect without a
// direction still gets a valid set although its direction group is hidden.
DirectionPictureSet DirectionPicturesOf(int effect) {
  switch (UsesOf(effect).direction) {
    case DirectionPictures::kUpDown:
      return {{QStringLiteral("upup.bmp"), QStringLiteral("updown.bmp")},
              {QStringLiteral("downup.bmp"), QStringLiteral("downdown.bmp")}};
    case DirectionPictures::kSpreadConverge:
      return {{QStringLiteral("kuosan.bmp"), QStringLiteral("kuosandown.bmp")},
              {QStringLiteral("julong.bmp"), QStringLiteral("julongdown.bmp")}};
    case DirectionPictures::kLeftRight:
    case DirectionPictures::kNone:
      break;
  }
  return {{QStringLiteral("leftup.bmp"), QStringLiteral("leftdown.bmp")},
          {QStringLiteral("rightup.bmp"), QStringLiteral("rightdown.bmp")}};
}

PicturePair SwitchPictures() {
  return {QStringLiteral("dengup.bmp"), QStringLiteral("dengdown.bmp")};
}

PicturePair RandomPictures() {
  return {QStringLiteral("sjsup.bmp"), QStringLiteral("sjsdown.bmp")};
}

PicturePair ToolPaintPictures() {
  return {QStringLiteral("user1up.bmp"), QStringLiteral("user1down.bmp")};
}

PicturePair ToolBasePictures() {
  return {QStringLiteral("user2up.bmp"), QStringLiteral("user2down.bmp")};
}

// The choice goes through ShownFourColour first, so a stored 7 indexes kNames[0] rather than
// reading past the array; the on picture adds "ok" before the extension.
PicturePair FourColourPictures(int choice) {
  static constexpr std::array<const char*, 4> kNames = {"hong", "huang", "lv", "lan"};
  const QString name =
      QString::fromLatin1(kNames[static_cast<std::size_t>(ShownFourColour(choice))]);
  return {name + QStringLiteral(".bmp"), name + QStringLiteral("ok.bmp")};
}

// Any value outside 0..kLastChoice, such as -1 or 5, falls back to 0.
int ShownFourColour(int choice) {
  return choice >= 0 && choice <= kLastChoice ? choice : 0;
}

int BrightnessPosition(int brightness) {
  return std::clamp(brightness, 0, kSliderMax);
}

// The slider runs opposite to the stored speed: stored 1 gives position 3, stored 4 gives 0, and
// stored -2 clamps to the top position.
int SpeedPosition(int speed) {
  return std::clamp(kSliderMax - speed, 0, kSliderMax);
}

// The position is clamped through BrightnessPosition, so a value past the top shows the last track
// picture, not a missing file.
QString BrightnessTrack(int position) {
  return QStringLiteral("%1.bmp").arg(BrightnessPosition(position));
}

// Speed tracks are numbered after the brightness ones: position 0 shows "6.bmp" and position 4
// "10.bmp", with the position clamped first.
QString SpeedTrack(int position) {
  return QStringLiteral("%1.bmp").arg(6 + std::clamp(position, 0, kSliderMax));
}

// Only language 1 picks the alternative section; 0 and every other value use Control_Name.
QString CaptionSection(int language) {
  return language == 1 ? QStringLiteral("Control_Name1") : QStringLiteral("Control_Name");
}

// An empty name is reported before any scan; otherwise a control character such as a tab or
// newline, or the Unicode line or paragraph separator, rejects it because it could split the INI
// line. Length is not checked here.
NameCheck CheckUserModeName(QStringView name) {
  if (name.isEmpty()) return NameCheck::kEmpty;
  const bool control = std::any_of(name.begin(), name.end(), [](QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
  });
  return control ? NameCheck::kControlCharacter : NameCheck::kOk;
}

}  // namespace tarvik::lighting
