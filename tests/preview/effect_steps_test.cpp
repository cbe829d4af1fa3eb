// The step of every effect against colours worked out by hand from the tables: the first
// ticks and the turning points (wraps of phases, positions and hue counters).
#include <gtest/gtest.h>

#include "preview_test_support.h"

namespace tarvik::lighting::preview {
namespace {

using test::FrameAfter;
using test::Input;
using test::Set;
using test::TintOf;

constexpr Colour kRed = MakeColour(255, 0, 0);

struct StepCase {
  const char* name;
  int effect;
  bool random_colour;
  uint8_t direction;
  Colour colour;
  int ticks;
  uint32_t random_first;  // first number after every reseed
  int control_id;
  PictureTint expected;
};

class EffectStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(EffectStep, TintsTheKeyAsWorkedOut) {
  const StepCase& c = GetParam();
  const PreviewFrame frame =
      FrameAfter(Input(c.effect, c.random_colour, c.direction, c.colour), c.ticks, c.random_first);
  EXPECT_EQ(TintOf(frame, c.control_id), c.expected);
}

// Key positions used below: 1029 is grid column 1, 1022 column 2, 1107 column 22, 1043 spans
// columns 14 and 15 of row 1; 1093 and 1092 are snake positions 0 and 1.
const StepCase kStepCases[] = {
    // 1: triangle level (phase + 7c) mod 96, phase moving by 7; wheel (phase + 9c) with random.
    {"e1_first_tick_dir0", 1, false, 0, kRed, 1, 0, 1022, Set(42, 0, 0)},
    {"e1_first_tick_dir255", 1, false, 255, kRed, 1, 0, 1029, Set(69, 0, 0)},
    {"e1_phase_wraps_at_96", 1, false, 255, kRed, 14, 0, 1022, Set(77, 0, 0)},
    {"e1_wide_key_shows_last_column", 1, false, 255, kRed, 1, 0, 1043, Set(77, 0, 0)},
    {"e1_colour_scaled_down", 1, false, 255, MakeColour(200, 100, 50), 1, 0, 1029, Set(54, 27, 13)},
    {"e1_random_last_column", 1, true, 255, kRed, 1, 0, 1107, Set(255, 73, 0)},
    {"e1_random_dir0_wraps_to_entry0", 1, true, 0, kRed, 1, 0, 1029, Set(255, 1, 0)},
    // 2: pulse level, index from the phase moving 5 per column; phase always forward.
    {"e2_first_tick_col1", 2, false, 255, kRed, 1, 0, 1029, Set(206, 0, 0)},
    {"e2_first_tick_col2", 2, false, 255, kRed, 1, 0, 1022, Set(234, 0, 0)},
    {"e2_dark_tail", 2, false, 255, kRed, 1, 0, 1107, Set(0, 0, 0)},
    {"e2_dir0_moves_index_down", 2, false, 0, kRed, 5, 0, 1029, Set(114, 0, 0)},
    {"e2_index_wraps_along_row", 2, false, 255, kRed, 20, 0, 1107, Set(14, 0, 0)},
    {"e2_phase_wraps_at_128", 2, false, 255, kRed, 32, 0, 1029, Set(114, 0, 0)},
    {"e2_random", 2, true, 255, kRed, 1, 0, 1029, Set(255, 32, 0)},
    // 3: along the snake, level (phase + 5i) mod 96 or wheel (phase + 5i) mod 192.
    {"e3_snake_start", 3, false, 255, kRed, 1, 0, 1093, Set(33, 0, 0)},
    {"e3_snake_position10", 3, false, 255, kRed, 1, 0, 1014, Set(213, 0, 0)},
    {"e3_dir0_wraps_below_0", 3, false, 0, kRed, 1, 0, 1092, Set(24, 0, 0)},
    {"e3_random_snake_end", 3, true, 255, kRed, 1, 0, 1042, Set(89, 0, 255)},
    // 4: every key shows wheel entry phase; direction 0 walks backwards from 0 to 190.
    {"e4_dir0_first_tick_190", 4, false, 0, kRed, 1, 0, 1052, Set(255, 0, 2)},
    {"e4_dir0_tick95_entry2", 4, false, 0, kRed, 95, 0, 1052, Set(255, 5, 0)},
    {"e4_dir0_tick96_entry0", 4, false, 0, kRed, 96, 0, 1052, Set(255, 1, 0)},
    {"e4_dir0_tick97_entry190", 4, false, 0, kRed, 97, 0, 1052, Set(255, 0, 2)},
    {"e4_dir255_first_tick", 4, false, 255, kRed, 1, 0, 1052, Set(255, 5, 0)},
    {"e4_dir255_wraps_at_192", 4, false, 255, kRed, 96, 0, 1083, Set(255, 1, 0)},
    // 5: breathing level, forward whatever the direction; wheel 7c with random.
    {"e5_first_tick", 5, false, 0, kRed, 1, 0, 1029, Set(4, 0, 0)},
    {"e5_rising", 5, false, 0, kRed, 31, 0, 1029, Set(248, 0, 0)},
    {"e5_top", 5, false, 255, kRed, 32, 0, 1029, Set(255, 0, 0)},
    {"e5_phase_wraps_at_128", 5, false, 0, kRed, 64, 0, 1029, Set(3, 0, 0)},
    {"e5_random_top_last_column", 5, true, 0, kRed, 32, 0, 1107, Set(188, 0, 255)},
    {"e5_random_scaled", 5, true, 0, kRed, 20, 0, 1029, Set(114, 9, 0)},
    // 6: the effect colour, or wheel 9c with column 22 at entry 0.
    {"e6_colour", 6, false, 0, MakeColour(10, 20, 30), 1, 0, 1052, Set(10, 20, 30)},
    {"e6_random_column22_entry0", 6, true, 0, kRed, 1, 0, 1107, Set(255, 1, 0)},
    {"e6_random_column21", 6, true, 0, kRed, 1, 0, 1106, Set(255, 0, 4)},
    {"e6_random_column1", 6, true, 0, kRed, 5, 0, 1029, Set(255, 32, 0)},
    // 10: tick 1 lights twinkle positions 1, 2, 3 (snake 24 = 1086, 101 = 1065, 57 = 1207)
    // with hues 0, 1, 2; rule A takes 255 to 235 the same tick.
    {"e10_first_flare", 10, false, 0, kRed, 1, 0, 1086, Set(235, 0, 0)},
    {"e10_third_flare", 10, false, 0, kRed, 1, 0, 1207, Set(235, 0, 0)},
    {"e10_dark_key", 10, false, 0, kRed, 1, 0, 1052, Set(0, 0, 0)},
    {"e10_fades", 10, false, 0, kRed, 2, 0, 1086, Set(215, 0, 0)},
    {"e10_random_hue1", 10, true, 0, kRed, 1, 0, 1065, Set(235, 2, 0)},
    {"e10_random_hue254", 10, true, 0, kRed, 1, 254, 1086, Set(1, 235, 0)},
    {"e10_random_255_mod_255", 10, true, 0, kRed, 1, 254, 1065, Set(235, 0, 0)},
    {"e10_order_start_waits_for_wrap", 10, false, 0, kRed, 35, 0, 1051, Set(0, 0, 0)},
    {"e10_order_wraps_to_position0", 10, false, 0, kRed, 36, 0, 1051, Set(235, 0, 0)},
    // 11: snake key i starts at 33 (i + 1) folded into 1..192, plus 3 per tick.
    {"e11_first_key_36", 11, false, 0, kRed, 1, 0, 1093, Set(194, 255, 0)},
    {"e11_second_key_69", 11, false, 0, kRed, 1, 0, 1092, Set(0, 255, 14)},
    {"e11_sixth_key_folded", 11, false, 0, kRed, 1, 0, 1026, Set(255, 32, 0)},
    {"e11_key_starting_at_192_wraps", 11, false, 0, kRed, 1, 0, 1076, Set(255, 1, 0)},
    {"e11_before_wrap", 11, false, 0, kRed, 52, 0, 1093, Set(255, 0, 4)},
    {"e11_wraps_to_0", 11, false, 0, kRed, 53, 0, 1093, Set(255, 1, 0)},
    {"e11_after_wrap", 11, false, 0, kRed, 54, 0, 1093, Set(255, 7, 0)},
    // 12: row r at wheel (phase + 32r).
    {"e12_row0", 12, false, 255, kRed, 1, 0, 1022, Set(255, 7, 0)},
    {"e12_row5", 12, false, 255, kRed, 1, 0, 1083, Set(255, 0, 206)},
    {"e12_dir0_row1", 12, false, 0, kRed, 1, 0, 1029, Set(255, 227, 0)},
    // 13: the first wave starts below the grid at column 9: dark on tick 1, then 1086
    // (row 5), then 1078 (row 4) with 1086 again.
    {"e13_first_tick_dark", 13, false, 0, kRed, 1, 0, 1086, Set(0, 0, 0)},
    {"e13_reaches_row5", 13, false, 0, kRed, 2, 0, 1086, Set(235, 0, 0)},
    {"e13_reaches_row4", 13, false, 0, kRed, 3, 0, 1078, Set(235, 0, 0)},
    {"e13_row5_lit_again", 13, false, 0, kRed, 3, 0, 1086, Set(235, 0, 0)},
    // 14: line 0 (1022, 1118), hues 12 and 23; line 1 (1010) hue 35; pair 0 on tick 21
    // with the hue counter passing 255 to 0.
    {"e14_line0", 14, false, 0, kRed, 1, 0, 1118, Set(225, 0, 0)},
    {"e14_line0_random_hue12", 14, true, 0, kRed, 1, 0, 1022, Set(225, 44, 0)},
    {"e14_line0_random_hue23", 14, true, 0, kRed, 1, 0, 1118, Set(225, 134, 0)},
    {"e14_line1_random_hue35", 14, true, 0, kRed, 2, 0, 1010, Set(181, 225, 0)},
    // Tick 21 lights pairs 0 to 30 from hue 253: pair s's keys take 253 + 1 + 2s + 1 and + 2.
    // A key lit again takes the later hue: 1038 last by pair 5 at s = 21 (298, so 42), 1208 by
    // pair 6 at s = 22 (43).
    {"e14_pairs_relit_take_the_later_hue_42", 14, true, 0, kRed, 21, 0, 1038, Set(109, 225, 0)},
    {"e14_pairs_relit_take_the_later_hue_43", 14, true, 0, kRed, 21, 0, 1208, Set(100, 225, 0)},
    // 15: after the reset x = 0 -> 7, drops at columns 10, 13, 16; then 3, 6, 9; then 19,
    // 22, 2 (empty cells in row 0 at 19 and 22).
    {"e15_first_drops", 15, false, 0, kRed, 1, 0, 1026, Set(235, 0, 0)},
    {"e15_drop_fades", 15, false, 0, kRed, 2, 0, 1023, Set(215, 0, 0)},
    {"e15_drop_falls", 15, false, 0, kRed, 2, 0, 1038, Set(235, 0, 0)},
    {"e15_reset_mark_rises", 15, false, 0, kRed, 2, 0, 1086, Set(235, 0, 0)},
    {"e15_position_wraps", 15, false, 0, kRed, 3, 0, 1022, Set(235, 0, 0)},
    // 16: the wave starts in row 0 of column 1 (an empty cell), then reaches 1029 and 1022.
    {"e16_first_tick_dark", 16, false, 0, kRed, 1, 0, 1029, Set(0, 0, 0)},
    {"e16_second_tick_row1", 16, false, 0, kRed, 2, 0, 1029, Set(235, 0, 0)},
    {"e16_second_tick_row0", 16, false, 0, kRed, 2, 0, 1022, Set(235, 0, 0)},
    // 18: ring g at wheel (phase + 21 (g + 1)); direction 0 passes 0 as 0 then 192.
    {"e18_centre", 18, false, 255, kRed, 1, 0, 1052, Set(255, 152, 0)},
    {"e18_outer_ring", 18, false, 255, kRed, 1, 0, 1118, Set(2, 255, 0)},
    {"e18_dir255_before_wrap", 18, false, 255, kRed, 95, 0, 1052, Set(255, 109, 0)},
    {"e18_dir255_wraps_to_0", 18, false, 255, kRed, 96, 0, 1052, Set(255, 129, 0)},
    {"e18_dir0_first_tick_192", 18, false, 0, kRed, 1, 0, 1052, Set(255, 129, 0)},
    {"e18_dir0_tick96", 18, false, 0, kRed, 96, 0, 1052, Set(255, 152, 0)},
    {"e18_dir0_tick97_phase0", 18, false, 0, kRed, 97, 0, 1052, Set(255, 129, 0)},
    {"e18_dir0_tick98_phase192", 18, false, 0, kRed, 98, 0, 1052, Set(255, 129, 0)},
};

INSTANTIATE_TEST_SUITE_P(Cases, EffectStep, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tarvik::lighting::preview
