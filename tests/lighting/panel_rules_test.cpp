// The lighting panel's rules: what each effect shows, where the direction controls stand and
// which pictures the picture controls show.
#include "lighting/panel_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvik::lighting {
namespace {

// Letters for the groups an effect shows: c chooser, b brightness, s speed, d direction,
// m main colour, r reactive colour, f four colours, u user effect.
std::string Shown(const PanelVisibility& v) {
  // Letters are appended in the fixed order c, b, s, d, m, r, f, u, so each expected string in the
  // tables must use that order. For example, effect 1 shows chooser, brightness, speed, direction
  // and main colour, which gives "cbsdm".
  std::string s;
  if (v.chooser) s += 'c';
  if (v.brightness) s += 'b';
  if (v.speed) s += 's';
  if (v.direction) s += 'd';
  if (v.main_colour) s += 'm';
  if (v.reactive_colour) s += 'r';
  if (v.four_colour) s += 'f';
  if (v.user_effect) s += 'u';
  return s;
}

// Each case is checked on its own, so the table's order does not matter (20 comes before 19).
// Effects 0, 19 and 255 show only the chooser when both flags are true.
TEST(PanelRulesTest, VisibilityPerEffect) {
  const struct {
    int effect;
    const char* shown;
  } cases[] = {
      {1, "cbsdm"}, {2, "cbsdm"}, {3, "cbsdm"}, {4, "cbs"},  {5, "cbsm"}, {6, "cbr"},
      {7, "cbsm"},  {8, "cbsm"},  {9, "cbsm"},  {10, "cbs"}, {11, "cbs"}, {12, "cbsd"},
      {13, "cbsm"}, {14, "cbsm"}, {15, "cbsm"}, {16, "cbr"}, {17, "cbf"}, {18, "cbd"},
      {20, "cbu"},  {19, "c"},    {0, "c"},     {255, "c"},
  };
  for (const auto& c : cases) {
    // Both flags are true here, which is the only setting in which any letter appears.
    EXPECT_EQ(Shown(VisibilityOf(c.effect, true, true)), c.shown) << "effect " << c.effect;
    // Outside lighting mode, or with no effect list, nothing but the controls always shown.
    EXPECT_EQ(Shown(VisibilityOf(c.effect, false, true)), "") << "effect " << c.effect;
    // Either flag false gives an empty string, so even the chooser depends on both flags.
    EXPECT_EQ(Shown(VisibilityOf(c.effect, true, false)), "") << "effect " << c.effect;
  }
}

TEST(PanelRulesTest, EveryControlHasOneIdAndKeyAndTheAlwaysShownOnesStay) {
  std::set<int> ids;
  std::set<std::string> keys;
  for (const PanelControl& control : kPanelControls) {
    // insert(...).second is false when the value is already in the set, so a repeated id or skin
    // key fails and prints the offending value.
    EXPECT_TRUE(ids.insert(control.id).second) << control.id;
    EXPECT_TRUE(keys.insert(control.skin_key).second) << control.skin_key;
    // A caption key must be present exactly when the control is a text control. Other kinds must
    // leave it null.
    EXPECT_EQ(control.caption_key != nullptr, control.kind == PanelKind::kText) << control.id;
    // The reactive group stays hidden with effect 1, the main group with effect 6.
    if (control.group == PanelGroup::kReactiveColour) {
      EXPECT_FALSE(VisibilityOf(1, true, true).Shows(control.group));
    }
    if (control.group == PanelGroup::kMainColour) {
      EXPECT_FALSE(VisibilityOf(6, true, true).Shows(control.group));
    }
    if (control.group == PanelGroup::kAlways) {
      // Shows(kAlways) is true with effect 0 and both flags false, even though Shown gives ""
      // there. The always-shown group is therefore not among Shown's letters and does not depend
      // on the flags.
      EXPECT_TRUE(VisibilityOf(0, false, false).Shows(control.group));
    }
  }
  // Control 1147 maps to 0 and 1170 maps to 3. For 1171 the result is -1.
  EXPECT_EQ(ReportRateOfControl(1147), 0);
  EXPECT_EQ(ReportRateOfControl(1170), 3);
  EXPECT_EQ(ReportRateOfControl(1171), -1);
}

TEST(PanelRulesTest, DirectionControlsPerEffect) {
  const struct {
    int effect;
    const char* suffix;
    const char* first_on;
    const char* second_off;
  } cases[] = {
      {1, "2", "leftdown.bmp", "rightup.bmp"}, {3, "2", "leftdown.bmp", "rightup.bmp"},
      {12, "3", "updown.bmp", "downup.bmp"},   {18, "", "kuosandown.bmp", "julong.bmp"},
      {5, "", "leftdown.bmp", "rightup.bmp"},
  };
  for (const auto& c : cases) {
    // Placement names are a base plus a suffix: "2" for effects 1 and 3, "3" for effect 12, and
    // none for 18 and 5. For example, effect 12 gives the caption "CONTROL_BLFXStatic3". Effect 5
    // has no direction letter above, yet it still gets a placement.
    const DirectionPlacement placement = DirectionPlacementOf(c.effect);
    const QString suffix = QString::fromLatin1(c.suffix);
    EXPECT_EQ(placement.caption, "CONTROL_BLFXStatic" + suffix) << c.effect;
    EXPECT_EQ(placement.first, "CONTROL_BLFXLStaPic" + suffix) << c.effect;
    EXPECT_EQ(placement.second, "CONTROL_BLFXRStaPic" + suffix) << c.effect;
    const DirectionPictureSet pictures = DirectionPicturesOf(c.effect);
    // Each case checks only the first picture's on state and the second picture's off state. The
    // other two states are checked for effect 18 below.
    EXPECT_EQ(pictures.first.on, c.first_on) << c.effect;
    EXPECT_EQ(pictures.second.off, c.second_off) << c.effect;
  }
  // Direction 0 chooses the second picture; any other stored value counts as 255.
  EXPECT_FALSE(FirstDirectionChosen(0));
  EXPECT_TRUE(FirstDirectionChosen(255));
  EXPECT_TRUE(FirstDirectionChosen(7));
  const DirectionPictureSet converge = DirectionPicturesOf(18);
  EXPECT_EQ(converge.first.off, "kuosan.bmp");
  EXPECT_EQ(converge.second.on, "julongdown.bmp");
}

TEST(PanelRulesTest, SliderPositionsAndTracks) {
  // Stored speed 4 minus the position; out-of-range stored values stay on the slider.
  const struct {
    int stored, position;
    const char* track;
  } speeds[] = {
      {4, 0, "6.bmp"}, {1, 3, "9.bmp"}, {0, 4, "10.bmp"}, {9, 0, "6.bmp"}, {-3, 4, "10.bmp"}};
  for (const auto& c : speeds) {
    // Position is 4 minus the stored value, clamped to 0..4. For example, 1 gives 3, 9 gives -5
    // clamped to 0, and -3 gives 7 clamped to 4.
    EXPECT_EQ(SpeedPosition(c.stored), c.position) << c.stored;
    // The speed track name is 6 plus the position: position 0 gives "6.bmp", 3 gives "9.bmp" and 4
    // gives "10.bmp".
    EXPECT_EQ(SpeedTrack(SpeedPosition(c.stored)), c.track) << c.stored;
  }
  EXPECT_EQ(SpeedTrack(0), "6.bmp");
  // A stored brightness of 7 lands on the top position, 4.
  EXPECT_EQ(BrightnessPosition(7), 4);
  EXPECT_EQ(BrightnessTrack(0), "0.bmp");
  EXPECT_EQ(BrightnessTrack(4), "4.bmp");
  // The brightness track is named after the position, and 200 is clamped to "4.bmp".
  EXPECT_EQ(BrightnessTrack(200), "4.bmp");
}

TEST(PanelRulesTest, PicturesOfTheChoices) {
  EXPECT_EQ(FourColourPictures(1), (PicturePair{"huang.bmp", "huangok.bmp"}));
  EXPECT_EQ(FourColourPictures(3), (PicturePair{"lan.bmp", "lanok.bmp"}));
  // A stored choice of 7 shows red chosen.
  EXPECT_EQ(ShownFourColour(7), 0);
  EXPECT_EQ(FourColourPictures(7), (PicturePair{"hong.bmp", "hongok.bmp"}));
  EXPECT_EQ(SwitchPictures(), (PicturePair{"dengup.bmp", "dengdown.bmp"}));
  EXPECT_EQ(RandomPictures(), (PicturePair{"sjsup.bmp", "sjsdown.bmp"}));
  EXPECT_EQ(ToolPaintPictures().on, "user1down.bmp");
  EXPECT_EQ(ToolBasePictures().on, "user2down.bmp");
  // Only index 1 gets its own section name. Both 0 and 5 give the base "Control_Name".
  EXPECT_EQ(CaptionSection(0), "Control_Name");
  EXPECT_EQ(CaptionSection(1), "Control_Name1");
  EXPECT_EQ(CaptionSection(5), "Control_Name");
}

TEST(PanelRulesTest, UserModeNames) {
  const struct {
    const char16_t* name;
    NameCheck check;
  } cases[] = {
      {u"Evening", NameCheck::kOk},
      {u"夜间 2", NameCheck::kOk},
      {u"", NameCheck::kEmpty},
      {u"two\nlines", NameCheck::kControlCharacter},
      {u"cr\r", NameCheck::kControlCharacter},
      {u"tab\there", NameCheck::kControlCharacter},
      {u"a\u2028b", NameCheck::kControlCharacter},
  };
  for (const auto& c : cases) {
    // Non-Latin letters and spaces are accepted. An empty name gives kEmpty, and newline, carriage
    // return, tab or the Unicode line separator each give kControlCharacter.
    EXPECT_EQ(CheckUserModeName(QString::fromUtf16(c.name)), c.check)
        << QString::fromUtf16(c.name).toStdString();
  }
}

}  // namespace
}  // namespace tarvik::lighting
