// Effect 14, the typing demo: script lines, pairs, the wave from 1053 and the round's end.
#include <gtest/gtest.h>

#include <vector>

#include "preview_test_support.h"

namespace tarvik::lighting::preview {
namespace {

using test::Input;
using test::ScriptedRandom;

constexpr int kCell1083 = 105;
constexpr int kCell1066 = 72;

struct Demo {
  ScriptedRandom random;
  EffectPreview preview{random};
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i)
      preview.Tick(Input(14));
  }
  const PreviewState& state() const { return preview.state(); }
};

TEST(Typing, TwentyScriptLinesThenPairs) {
  Demo demo;
  demo.Run(19);
  EXPECT_EQ(demo.state().typing_stage, 0);
  EXPECT_EQ(demo.state().step_counter, 19);
  demo.Run(1);
  EXPECT_EQ(demo.state().typing_stage, 1);
  EXPECT_EQ(demo.state().step_counter, 0);
}

TEST(Typing, HueCounterGrowsByTickAndByKey) {
  Demo demo;
  demo.Run(1);  // 1, then +11 for 1022 and for 1118
  EXPECT_EQ(demo.state().typing_hue, 23);
  demo.Run(1);  // 24, then 1010 and 1119
  EXPECT_EQ(demo.state().typing_hue, 46);
  // Line 10 holds five keys and an empty place, which does not count.
  demo.Run(8);
  const int before = demo.state().typing_hue;
  demo.Run(1);
  EXPECT_EQ(demo.state().typing_hue, (before + 1 + 5 * 11) % 256);
}

TEST(Typing, AllPairsInOneTickThenWaitsFor1066ToGoDark) {
  // Tick 21 lights pairs 0 to 30 (1066 by pairs 12 and 28): 225 after its painting, then 195,
  // 165, 135, 105, 85, 65, 45, 35, 25, 20, 15, then one less a tick: 0 after tick 47, so tick
  // 48 moves on.
  Demo demo;
  demo.Run(20);
  const int hue = demo.state().typing_hue;
  demo.Run(1);
  EXPECT_EQ(demo.state().typing_stage, 1);
  EXPECT_EQ(demo.state().step_counter, 31);
  EXPECT_EQ(demo.state().typing_hue, (hue + 1 + 31 * 2) % 256) << "one hue step a key";
  EXPECT_EQ(demo.state().levels14.level[kCell1066], 225);
  demo.Run(26);
  EXPECT_EQ(demo.state().levels14.level[kCell1066], 0);
  EXPECT_EQ(demo.state().typing_stage, 1);
  demo.Run(1);
  EXPECT_EQ(demo.state().typing_stage, 2);
  EXPECT_EQ(demo.state().step_counter, 0);
}

TEST(Typing, WaveStartsAt1053sCellInAllPlanes) {
  Demo demo;
  demo.Run(49);  // stage 2 runs on tick 49
  EXPECT_EQ(demo.state().typing_stage, 3);
  WaveSet expected;
  expected.Mark(11, 0x04);  // 1053: row 2, column 11
  EXPECT_TRUE(demo.state().waves14 == expected);
}

TEST(Typing, WaveRunsUntilItReaches1083ThenWaitsForItToFade) {
  Demo demo;
  PreviewState& state = demo.preview.mutable_state();
  state.reset_pending = false;
  state.last_effect = 14;
  state.typing_stage = 3;
  demo.Run(1);  // nothing under the wave
  EXPECT_EQ(state.typing_stage, 3);

  state.waves14.planes[0][0] = 0x20;  // row 5, column 0: 1083
  demo.Run(1);
  EXPECT_EQ(state.typing_stage, 4);

  state.waves14.Clear();
  state.levels14.level[kCell1083] = 1;
  demo.Run(1);  // still lit when looked at; faded by the painting
  EXPECT_EQ(state.typing_stage, 4);
  state.step_counter = 9;
  demo.Run(1);
  EXPECT_EQ(state.typing_stage, 0);
  EXPECT_EQ(state.step_counter, 0);
}

TEST(Typing, ARoundGoesThroughEveryStageAndStartsOver) {
  Demo demo;
  std::vector<int> stages = {0};
  for (int tick = 0; tick < 400 && stages.size() < 6; ++tick) {
    demo.Run(1);
    if (demo.state().typing_stage != stages.back()) stages.push_back(demo.state().typing_stage);
  }
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

}  // namespace
}  // namespace tarvik::lighting::preview
