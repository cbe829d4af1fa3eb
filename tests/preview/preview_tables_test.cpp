// The preview's tables and small rules against values read off the tables by hand.
#include <gtest/gtest.h>

#include <set>

#include "preview_test_support.h"

namespace tarvik::lighting::preview {
namespace {

using test::Set;
using test::SetColour;

// The hue wheel is checked at the first and last entry of each 32-entry stretch, where one channel
// stops changing and the next starts: 31 is full yellow and 32 already has red falling.
TEST(HueWheel, SextantEdges) {
  const struct {
    int entry;
    Colour colour;
  } cases[] = {
      {0, MakeColour(255, 1, 0)},   {31, MakeColour(255, 255, 0)},  {32, MakeColour(248, 255, 0)},
      {64, MakeColour(0, 255, 1)},  {95, MakeColour(0, 255, 255)},  {96, MakeColour(0, 248, 255)},
      {128, MakeColour(1, 0, 255)}, {159, MakeColour(255, 0, 255)}, {160, MakeColour(255, 0, 248)},
      {191, MakeColour(255, 0, 0)},
  };
  for (const auto& c : cases) {
    // Wrapping both sides in SetColour compares them as tints, so failures print as (r, g, b)
    // through PrintTo.
    EXPECT_EQ(SetColour(kHueWheel[c.entry]), SetColour(c.colour)) << "entry " << c.entry;
  }
}

// Entries 0 to 191 repeat the wheel, and entries from 192 start over at the wheel's entry 0.
TEST(RandomColours, WheelThenItsFirst64EntriesAgain) {
  EXPECT_EQ(SetColour(kRandomColours[191]), Set(255, 0, 0));
  EXPECT_EQ(SetColour(kRandomColours[192]), Set(255, 1, 0));
  EXPECT_EQ(SetColour(kRandomColours[255]), Set(0, 255, 0));
}

TEST(Ramps, EndsAndTurningPoints) {
  const struct {
    const char* ramp;
    // A raw pointer lets ramps of different lengths share one case table.
    const uint8_t* levels;
    int index;
    int level;
  } cases[] = {
      {"triangle", kTriangleRamp.data(), 0, 22},
      {"triangle", kTriangleRamp.data(), 47, 255},
      {"triangle", kTriangleRamp.data(), 48, 255},
      {"triangle", kTriangleRamp.data(), 95, 22},
      {"pulse", kPulseRamp.data(), 0, 0},
      {"pulse", kPulseRamp.data(), 16, 255},
      {"pulse", kPulseRamp.data(), 79, 1},
      {"pulse", kPulseRamp.data(), 80, 0},
      {"pulse", kPulseRamp.data(), 127, 0},
      {"breathing", kBreathingRamp.data(), 0, 3},
      {"breathing", kBreathingRamp.data(), 63, 255},
      {"breathing", kBreathingRamp.data(), 64, 255},
      {"breathing", kBreathingRamp.data(), 127, 3},
  };
  // The cases cover both ends and the turning points: the triangle peaks at 47 and 48, the pulse
  // peaks at 16 and is dark from 80, and the breathing ramp peaks at 63 and 64.
  for (const auto& c : cases)
    EXPECT_EQ(c.levels[c.index], c.level) << c.ramp << " " << c.index;
}

// Scaling truncates: 200 × 69 / 255 = 54.1 gives 54, 50 × 69 / 255 = 13.5 gives 13, and 3 × 254 /
// 255 = 2.99 gives 2.
TEST(ScaledColour, DropsTheFraction) {
  EXPECT_EQ(ScaledColour(MakeColour(255, 255, 255), 0), MakeColour(0, 0, 0));
  EXPECT_EQ(ScaledColour(MakeColour(255, 128, 7), 255), MakeColour(255, 128, 7));
  EXPECT_EQ(ScaledColour(MakeColour(200, 100, 50), 69), MakeColour(54, 27, 13));
  EXPECT_EQ(ScaledColour(MakeColour(1, 2, 3), 254), MakeColour(0, 1, 2));
}

// CellOf gives a key's grid cell, or kNoCell for ids outside the grid, including 1087, which has a
// picture but no cell.
TEST(CellOf, SnakeCellsAndKeysWithout) {
  const struct {
    int control_id;
    int cell;
  } cases[] = {
      {1093, 16},      {1070, 55},     {1042, 76},     {1080, 95},      {1208, 96},
      {1174, 110},  // differ from slots
      {1087, kNoCell}, {255, kNoCell}, {100, kNoCell}, {1000, kNoCell}, {2000, kNoCell},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CellOf(c.control_id), c.cell) << c.control_id;
}

// Direction 0 steps backwards and other directions such as 1 or 255 step forwards, wrapping modulo
// m: 190 + 2 in 192 gives 0, 0 − 2 gives 190, and 5 − 7 in 96 gives 94.
TEST(AdvancePhase, WrapsEitherWay) {
  const struct {
    int d, phase, step, m, expected;
  } cases[] = {
      {1, 0, 2, 192, 2},   {1, 189, 2, 192, 191}, {1, 190, 2, 192, 0}, {255, 95, 7, 96, 6},
      {0, 0, 2, 192, 190}, {0, 1, 2, 192, 191},   {0, 2, 2, 192, 0},   {0, 5, 7, 96, 94},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdvancePhase(c.d, c.phase, c.step, c.m), c.expected)
        << c.d << " " << c.phase << " " << c.step << " " << c.m;
  }
}

// The drop depends on the level's band: from 128 to 255 rule A takes 20 and rule B 30; from 64 to
// 127, 16 and 20; from 32 to 63 both take 10; from 17 to 31, 5; from 1 to 16, 1; and 0 stays 0.
TEST(Decay, RuleAAndRuleBByBand) {
  const struct {
    int level, a, b;
  } cases[] = {
      {255, 235, 225}, {128, 108, 98}, {127, 111, 107}, {64, 48, 44}, {63, 53, 53}, {32, 22, 22},
      {31, 26, 26},    {17, 12, 12},   {16, 15, 15},    {1, 0, 0},    {0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecayA(static_cast<uint8_t>(c.level)), c.a) << c.level;
    EXPECT_EQ(DecayB(static_cast<uint8_t>(c.level)), c.b) << c.level;
  }
}

// Every picture's control id must appear once, and PictureIndexOf must invert the list.
TEST(Pictures, KeyButtonsFnAndGButtonsOnce) {
  const auto& ids = PictureControlIds();
  const std::set<int> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());
  for (int id : {1087, 1174, 1000, 1143, 1052, 1208}) {
    EXPECT_EQ(distinct.count(id), 1u) << id;
    EXPECT_EQ(ids[PictureIndexOf(id)], id);
  }
  // Ids without a picture, such as 1006 and ids outside the range, give -1.
  EXPECT_EQ(PictureIndexOf(1001 + 5), -1);
  EXPECT_EQ(PictureIndexOf(999), -1);
  EXPECT_EQ(PictureIndexOf(5000), -1);
  // Every previewed key has a picture.
  for (const SnakeKey& key : kSnakeOrder)
    EXPECT_GE(PictureIndexOf(key.control_id), 0);
}

}  // namespace
}  // namespace tarvik::lighting::preview
