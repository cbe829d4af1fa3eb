// Wave spreading, the rain shift, wave seeding and the restart rules of effects 13 and 16.
#include <gtest/gtest.h>

#include <vector>

#include "preview_test_support.h"

namespace tarvik::lighting::preview {
namespace {

using test::ScriptedRandom;

struct Bits {
  int plane;
  int column;
  uint8_t bits;
};

WaveSet WavesOf(const std::vector<Bits>& bits) {
  WaveSet waves;
  for (const Bits& b : bits)
    waves.planes[b.plane][b.column] = b.bits;
  return waves;
}

struct SpreadCase {
  const char* name;
  std::vector<Bits> before;
  std::vector<Bits> after;
};

// Worked out by following the four steps of the spreading by hand.
const SpreadCase kSpreadCases[] = {
    {"p0_odd_column_goes_left_and_down", {{0, 9, 0x40}}, {{0, 8, 0x40}, {0, 9, 0x80}}},
    {"p3_odd_column_goes_left_and_up", {{3, 9, 0x40}}, {{3, 8, 0x40}, {3, 9, 0x20}}},
    {"p1_goes_right_and_down", {{1, 9, 0x40}}, {{1, 10, 0x40}, {1, 9, 0x80}}},
    {"p2_goes_right_and_up", {{2, 9, 0x40}}, {{2, 10, 0x40}, {2, 9, 0x20}}},
    {"p0_even_column", {{0, 10, 0x04}}, {{0, 9, 0x04}, {0, 10, 0x08}}},
    {"p0_column0_bit7_is_lost", {{0, 0, 0x80}}, {}},
    {"p3_column0_bit0_is_lost", {{3, 0, 0x01}}, {}},
    {"p3_column22", {{3, 22, 0x10}}, {{3, 21, 0x10}, {3, 22, 0x08}}},
    {"p2_column22_rises", {{2, 22, 0x02}}, {{2, 22, 0x01}}},
    {"p2_column21", {{2, 21, 0x10}}, {{2, 21, 0x08}, {2, 22, 0x10}}},
    {"p1_column21", {{1, 21, 0x10}}, {{1, 21, 0x20}, {1, 22, 0x10}}},
    {"p1_column22_bit7_is_lost", {{1, 22, 0x80}}, {}},
    {"p1_column0", {{1, 0, 0x01}}, {{1, 0, 0x02}, {1, 1, 0x01}}},
};

class Spread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(Spread, MovesEachPlaneItsWay) {
  WaveSet waves = WavesOf(GetParam().before);
  SpreadWave(waves);
  EXPECT_TRUE(waves == WavesOf(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Cases, Spread, ::testing::ValuesIn(kSpreadCases),
                         [](const ::testing::TestParamInfo<SpreadCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ShiftRain, LowerPlanesFallUpperPlanesRise) {
  WaveSet waves = WavesOf({{0, 3, 0x01}, {1, 4, 0x80}, {2, 5, 0x01}, {3, 6, 0x40}});
  ShiftRain(waves);
  EXPECT_TRUE(waves == WavesOf({{0, 3, 0x02}, {3, 6, 0x20}}));
}

TEST(SeedWaves, LightsKeysUnderBitsColumnByColumn) {
  // Column 3 row 0 is 1010 (cell 1); column 9 rows 0 and 5 are 1015 (cell 6) and 1086 (cell
  // 109); column 15 row 2 is an empty cell and bit 6 is below the grid.
  const WaveSet waves = WavesOf({{2, 9, 0x21}, {0, 3, 0x01}, {1, 15, 0x44}});
  ScriptedRandom random(10);
  LevelSet levels;
  levels.hue.fill(77);
  SeedWaves(waves, levels, true, random);
  EXPECT_EQ(random.reseeds, 1);
  int lit = 0;
  for (int cell = 0; cell < kCellCount; ++cell)
    lit += levels.level[cell] != 0;
  EXPECT_EQ(lit, 3);
  EXPECT_EQ(levels.level[1], 255);
  EXPECT_EQ(levels.hue[1], 10);
  EXPECT_EQ(levels.hue[6], 11);
  EXPECT_EQ(levels.hue[109], 12);

  LevelSet plain;
  plain.hue.fill(77);
  SeedWaves(waves, plain, false, random);
  EXPECT_EQ(plain.level[109], 255);
  EXPECT_EQ(plain.hue[109], 77);  // hues stay without random colour
}

// A preview already running the effect, so that the next tick does not reset it.
void Running(EffectPreview& preview, int effect) {
  preview.mutable_state().reset_pending = false;
  preview.mutable_state().last_effect = effect;
}

TEST(Effect13, FirstStepEverStartsBelowColumn9) {
  ScriptedRandom random;
  EffectPreview preview(random);
  preview.Tick(test::Input(13));
  // The mark in column 9's bit 6, spread once: P0 to column 8 and down to bit 7.
  EXPECT_EQ(preview.state().waves13.planes[0][8], 0x40);
  EXPECT_EQ(preview.state().waves13.planes[0][9], 0x80);
  EXPECT_TRUE(preview.state().wave13_started);

  // Later, an empty wave set stays empty: the start mark is given once.
  preview.mutable_state().waves13.Clear();
  preview.Tick(test::Input(13));
  EXPECT_TRUE(preview.state().waves13 == WaveSet{});
}

TEST(Effect13, RestartsWhenColumn9HoldsExactlyTheTopOrBottomRow) {
  // A bit only in P3 marks all four planes when column 9 is exactly 0x01 or 0x40; P1 then
  // carries it to column 10. Any other union leaves P1 empty.
  const struct {
    uint8_t column9;
    uint8_t p1_column10;
  } cases[] = {{0x01, 0x01}, {0x40, 0x40}, {0x41, 0x00}, {0x02, 0x00}, {0x80, 0x00}};
  for (const auto& c : cases) {
    ScriptedRandom random;
    EffectPreview preview(random);
    Running(preview, 13);
    preview.mutable_state().wave13_started = true;
    preview.mutable_state().waves13.planes[3][9] = c.column9;
    preview.Tick(test::Input(13));
    EXPECT_EQ(preview.state().waves13.planes[1][10], c.p1_column10) << int{c.column9};
  }
}

TEST(Effect16, RestartsAtColumn1AndTurnsAtColumn22) {
  const struct {
    const char* name;
    Bits start;
    Bits probe;  // a plane the start bit reaches only when all four planes were marked
    uint8_t expected;
  } cases[] = {
      {"column1_top_row", {0, 1, 0x01}, {1, 2, 0}, 0x01},
      {"column1_other_rows", {0, 1, 0x03}, {1, 2, 0}, 0x00},
      {"column22_below_grid", {0, 22, 0x40}, {3, 21, 0}, 0x40},
      {"column22_other_rows", {0, 22, 0x20}, {3, 21, 0}, 0x00},
  };
  for (const auto& c : cases) {
    ScriptedRandom random;
    EffectPreview preview(random);
    Running(preview, 16);
    preview.mutable_state().waves16 = WavesOf({c.start});
    preview.Tick(test::Input(16));
    EXPECT_EQ(preview.state().waves16.planes[c.probe.plane][c.probe.column], c.expected) << c.name;
  }
}

TEST(Waves, SeedingReseedsTheGeneratorOncePerStep) {
  for (int effect : {13, 15, 16}) {
    ScriptedRandom random;
    EffectPreview preview(random);
    for (int i = 0; i < 4; ++i)
      preview.Tick(test::Input(effect, true));
    EXPECT_EQ(random.reseeds, 4) << effect;
  }
}

}  // namespace
}  // namespace tarvik::lighting::preview
