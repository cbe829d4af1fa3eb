// What a tick touches, the reset, the twinkle order, the rings, and ticks that allocate nothing.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "preview_test_support.h"
#include "support/allocation_counter.h"

namespace tarvik::lighting::preview {
namespace {

using test::FrameAfter;
using test::Input;
using test::ScriptedRandom;
using test::TintOf;

// Collects the distinct tint actions in a frame, so that comparing the result with a one-element
// set asserts that every picture got that same action; an empty frame would give an empty set and
// fail such a check.
std::set<TintAction> ActionsOf(const PreviewFrame& frame) {
  std::set<TintAction> actions;
  for (const PictureTint& tint : frame)
    actions.insert(tint.action);
  return actions;
}

TEST(Tick, EffectsWithoutAStepUntintEveryPicture) {
  // One tick is enough for each effect number here; the effect number is streamed into the failure
  // message so the failing case can be identified.
  for (int effect : {7, 8, 9, 17, 0, 19, 21, 255}) {
    EXPECT_EQ(ActionsOf(FrameAfter(Input(effect), 1)), std::set<TintAction>{TintAction::kRemove})
        << effect;
  }
}

TEST(Tick, UserEffectAndLightingModeOffTouchNothing) {
  EXPECT_EQ(ActionsOf(FrameAfter(Input(20), 3)), std::set<TintAction>{TintAction::kLeave});

  ScriptedRandom random;
  EffectPreview preview(random);
  PreviewInput off = Input(4, false, 255);
  off.lighting_mode = false;
  EXPECT_EQ(ActionsOf(preview.Tick(off)), std::set<TintAction>{TintAction::kLeave});
  // Phase 4 still at 0 shows that the tick with lighting mode off did not advance effect 4, so the
  // next tick in lighting mode produces the same colour as a fresh first tick.
  EXPECT_EQ(preview.state().phase[4], 0);
  // The first tick in lighting mode is the effect's first tick.
  EXPECT_EQ(TintOf(preview.Tick(Input(4, false, 255)), 1052), test::Set(255, 5, 0));
}

TEST(Tick, GridAndSnakeEffectsTintEveryPreviewedKeyAndNothingElse) {
  std::set<int> previewed;
  for (const SnakeKey& key : kSnakeOrder)
    previewed.insert(key.control_id);
  // Every picture outside the kSnakeOrder keys must be left alone and every key in it must be set,
  // after two ticks, in both colour modes.
  for (int effect : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 18}) {
    for (bool random_colour : {false, true}) {
      const PreviewFrame frame = FrameAfter(Input(effect, random_colour), 2);
      for (int i = 0; i < kPictureCount; ++i) {
        // Frames are indexed like PictureControlIds, so index i maps to control id id.
        const int id = PictureControlIds()[i];
        EXPECT_EQ(frame[i].action, previewed.count(id) ? TintAction::kSet : TintAction::kLeave)
            << "effect " << effect << " picture " << id;
      }
    }
  }
}

TEST(Tick, Effect6WithRandomColourShowsTheSameOnEveryTick) {
  ScriptedRandom random;
  EffectPreview preview(random);
  const PreviewFrame first = preview.Tick(Input(6, true));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(preview.Tick(Input(6, true)), first);
}

// After 95 ticks, the next three frames are named for the phases the test expects them to reach;
// the last two must be equal and the one before them must differ.
TEST(Tick, Effect18Direction0ShowsPhase0OnTwoTicksInARow) {
  ScriptedRandom random;
  EffectPreview preview(random);
  const PreviewInput input = Input(18, false, 0);
  for (int i = 0; i < 95; ++i)
    preview.Tick(input);
  const PreviewFrame phase2 = preview.Tick(input);
  const PreviewFrame phase0 = preview.Tick(input);
  const PreviewFrame phase192 = preview.Tick(input);
  EXPECT_NE(phase2, phase0);
  EXPECT_EQ(phase0, phase192);
}

TEST(Rings, EachKeyOnceAndEveryPreviewedKeyInOne) {
  std::multiset<int> in_rings;
  for (const auto& ring : kRings) {
    for (int id : ring) {
      // Zero entries in kRings are skipped. Multisets let a key listed twice, in one ring or in
      // two, show up as a mismatch against kSnakeOrder's ids.
      if (id != 0) in_rings.insert(id);
    }
  }
  std::multiset<int> previewed;
  for (const SnakeKey& key : kSnakeOrder)
    previewed.insert(key.control_id);
  EXPECT_EQ(in_rings, previewed);
}

TEST(Rings, NeighboursOfTheCentreShareARingColour) {
  // Ring 1 (1038, 1051, 1065, 1066, 1053, 1039) at wheel entry 2 + 42 = 44 on the first tick.
  const PreviewFrame frame = FrameAfter(Input(18, false, 255), 1);
  // All six keys of ring 1 must carry exactly the same colour on the first tick.
  for (int id : {1038, 1051, 1065, 1066, 1053, 1039}) {
    EXPECT_EQ(TintOf(frame, id), test::Set(104, 255, 0)) << id;
  }
}

TEST(Twinkle, FlaresFollowTheTwinkleOrder) {
  // Positions 1-3, 4-6, then after the wrap 0-2: snake positions 24, 101, 57 / 16, 69, 35 /
  // 88, 24, 101.
  const struct {
    int tick;
    std::set<int> flares;
  } cases[] = {
      {1, {1086, 1065, 1207}},
      {2, {1029, 1081, 1107}},
      {36, {1051, 1086, 1065}},
  };
  ScriptedRandom random;
  EffectPreview preview(random);
  int tick = 0;
  // The preview keeps running from case to case and only ticks forward, so the cases must be in
  // rising tick order; a case whose tick is not above the last one's would see an empty frame.
  for (const auto& c : cases) {
    PreviewFrame frame{};
    while (tick < c.tick) {
      frame = preview.Tick(Input(10));
      ++tick;
    }
    std::set<int> flares;
    for (int i = 0; i < kPictureCount; ++i) {
      // Flares are recognised by this exact colour only, so a picture at any other level is not
      // counted.
      if (frame[i] == test::Set(235, 0, 0)) flares.insert(PictureControlIds()[i]);
    }
    EXPECT_EQ(flares, c.flares) << "tick " << c.tick;
  }
  // There are 36 ticks in all, matching 36 reseeds.
  EXPECT_EQ(random.reseeds, 36);  // once at the start of every step
}

// After k ticks, a reset and one more tick: effects whose whole state the reset clears start
// over; effects whose state it keeps carry on as if nothing happened.
TEST(Reset, RestartsOnlyWhatItClears) {
  const struct {
    int effect;
    bool starts_over;
  } cases[] = {
      {15, true}, {16, true}, {18, true},  {1, false},  {2, false},  {3, false},
      {4, false}, {5, false}, {11, false}, {12, false}, {13, false},
  };
  // Seven ticks are enough for the tick-8 frame to differ from the first-tick frame; the ASSERT_NE
  // below checks this, so that each case can tell starting over from carrying on.
  constexpr int kTicks = 7;
  for (const auto& c : cases) {
    const PreviewInput input = Input(c.effect, false, 255);
    ScriptedRandom random;
    EffectPreview preview(random);
    for (int i = 0; i < kTicks; ++i)
      preview.Tick(input);
    preview.MarkForReset();
    const PreviewFrame after_reset = preview.Tick(input);
    // Both reference frames come from fresh previews: one that has ticked once, and one that has
    // ticked kTicks + 1 times without a reset.
    const PreviewFrame first = FrameAfter(input, 1);
    const PreviewFrame carried_on = FrameAfter(input, kTicks + 1);
    ASSERT_NE(first, carried_on) << "effect " << c.effect;
    EXPECT_EQ(after_reset, c.starts_over ? first : carried_on) << "effect " << c.effect;
  }
}

TEST(Reset, TypingStartsOverButItsKeysKeepFading) {
  ScriptedRandom random;
  EffectPreview preview(random);
  for (int i = 0; i < 30; ++i)
    preview.Tick(Input(14));  // tick 21 lit every pair, 1065 among them
  preview.MarkForReset();
  const PreviewFrame frame = preview.Tick(Input(14));
  EXPECT_EQ(preview.state().typing_stage, 0);
  EXPECT_EQ(preview.state().step_counter, 1);
  // 23 is a fresh first tick's hue: 1 for the tick, plus 11 for each of its two keys.
  EXPECT_EQ(preview.state().typing_hue, 23);
  EXPECT_EQ(TintOf(frame, 1065), test::Set(20, 0, 0));   // ten ticks of rule B after 225
  EXPECT_EQ(TintOf(frame, 1022), test::Set(225, 0, 0));  // script line 0 again
}

TEST(Reset, TwinkleKeepsItsPlaceButLosesItsLevels) {
  ScriptedRandom random;
  EffectPreview preview(random);
  preview.Tick(Input(10));
  preview.Tick(Input(10));  // lights position 4: snake 16, 1029
  preview.MarkForReset();
  const PreviewFrame frame = preview.Tick(Input(10));
  EXPECT_EQ(TintOf(frame, 1029), test::Set(0, 0, 0));
  EXPECT_EQ(TintOf(frame, 1111), test::Set(235, 0, 0));  // position 7: snake 34
}

TEST(Reset, AChangedEffectStartsOverWithoutASelection) {
  // A profile switch brings a new working effect without selecting it. Effect 18 leaves the
  // shared counter at 192; effect 15 must still rain inside the grid from its first tick.
  ScriptedRandom random;
  EffectPreview preview(random);
  // A single tick of effect 18 with direction 0 leaves the shared counter at 192. The next tick
  // switches to effect 15 without MarkForReset, yet it must match effect 15's first tick from new.
  preview.Tick(Input(18, false, 0));
  EXPECT_EQ(preview.state().step_counter, 192);
  EXPECT_EQ(preview.Tick(Input(15)), FrameAfter(Input(15), 1));
}

TEST(Reset, ASharedCounterOutOfRangeNeverLeavesTheTables) {
  for (int effect : {14, 15}) {
    ScriptedRandom random;
    EffectPreview preview(random);
    preview.Tick(Input(effect));
    // Forces the shared counter out of range between two ticks; after the next tick it must be
    // back in [0, kGridColumns) for both effects.
    preview.mutable_state().step_counter = 150;
    preview.Tick(Input(effect));
    EXPECT_GE(preview.state().step_counter, 0) << effect;
    EXPECT_LT(preview.state().step_counter, kGridColumns) << effect;
  }
}

TEST(Tick, AllocatesNothing) {
  // A negative count means this build does not count allocations, so the test is skipped rather
  // than failed.
  if (tarvik::testing::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted here";
  ScriptedRandom random;
  EffectPreview preview(random);
  const int effects[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 99};
  // The warm-up tick for each effect, including 20 and 99, is made before the count is taken, so
  // that first-use allocations are not counted.
  for (int effect : effects)
    preview.Tick(Input(effect, true));  // first use of everything
  const long before = tarvik::testing::AllocationCount();
  // Three rounds × 18 effects × 2 colour modes × 40 ticks, alternating directions 255 and 0, with
  // a reset after each effect; the count must not move at all.
  for (int round = 0; round < 3; ++round) {
    for (int effect : effects) {
      for (bool random_colour : {false, true}) {
        for (int i = 0; i < 40; ++i)
          preview.Tick(Input(effect, random_colour, i % 2 ? 255 : 0));
      }
      preview.MarkForReset();
    }
  }
  EXPECT_EQ(tarvik::testing::AllocationCount() - before, 0);
}

TEST(Tick, AllocationCounterSeesAllocations) {
  if (tarvik::testing::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted here";
  const long before = tarvik::testing::AllocationCount();
  // Growing a 100-int vector must raise the count; this proves that AllocatesNothing is not
  // passing just because nothing is counted.
  std::vector<int> grown(100);
  EXPECT_GT(tarvik::testing::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace tarvik::lighting::preview
