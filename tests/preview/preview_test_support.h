// Shared pieces of the preview tests: a scripted random generator and tick helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lighting/preview/effect_preview.h"
#include "lighting/preview/preview_random.h"

namespace tarvik::lighting::preview::test {

// After every reseed the sequence starts again at first, first + 1, ...
class ScriptedRandom final : public PreviewRandom {
 public:
  // Before the first Reseed, Next counts from 0 whatever first is; first only takes effect after a
  // reseed.
  explicit ScriptedRandom(uint32_t first = 0) : first_(first) {}
  void Reseed() override {
    ++reseeds;
    next_ = first_;
  }
  // Post-increment returns the current value, then moves on; it wraps to 0 after the largest
  // uint32_t.
  uint32_t Next() override { return next_++; }

  // The count is public so tests can check how often the preview reseeded.
  int reseeds = 0;

 private:
  uint32_t first_;
  uint32_t next_ = 0;
};

// By default the input is a non-random red effect with direction 0.
inline PreviewInput Input(int effect, bool random_colour = false, uint8_t direction = 0,
                          Colour colour = MakeColour(255, 0, 0)) {
  PreviewInput input;
  input.effect = effect;
  input.random_colour = random_colour;
  input.direction = direction;
  input.colour = colour;
  return input;
}

// A fresh preview's frame after ticks ticks of one input.
inline PreviewFrame FrameAfter(const PreviewInput& input, int ticks, uint32_t random_first = 0) {
  // Each call builds a new generator and preview, so a result never depends on earlier calls.
  ScriptedRandom random(random_first);
  EffectPreview preview(random);
  // With zero ticks the value-initialised frame is returned unchanged.
  PreviewFrame frame{};
  for (int i = 0; i < ticks; ++i)
    frame = preview.Tick(input);
  return frame;
}

inline PictureTint TintOf(const PreviewFrame& frame, int control_id) {
  const int index = PictureIndexOf(control_id);
  // EXPECT rather than ASSERT lets the helper still return a value; an unknown id records a
  // failure and yields a default tint.
  EXPECT_GE(index, 0) << control_id;
  return index < 0 ? PictureTint{} : frame[index];
}

inline PictureTint Set(uint8_t red, uint8_t green, uint8_t blue) {
  return {TintAction::kSet, MakeColour(red, green, blue)};
}

inline PictureTint SetColour(Colour colour) {
  return {TintAction::kSet, colour};
}

// Leave and remove print their names, and a set tint prints its colour as (r, g, b).
inline std::string Describe(const PictureTint& tint) {
  switch (tint.action) {
    case TintAction::kLeave:
      return "leave";
    case TintAction::kRemove:
      return "remove";
    case TintAction::kSet:
      break;
  }
  return "(" + std::to_string(RedOf(tint.colour)) + ", " + std::to_string(GreenOf(tint.colour)) +
         ", " + std::to_string(BlueOf(tint.colour)) + ")";
}

}  // namespace tarvik::lighting::preview::test

namespace tarvik::lighting::preview {
// Declaring PrintTo in the tint's own namespace lets gtest find it by argument-dependent lookup
// and print tints readably in failure messages.
inline void PrintTo(const PictureTint& tint, std::ostream* out) {
  *out << test::Describe(tint);
}
}  // namespace tarvik::lighting::preview
