// The lighting effect preview: every 50 ms the keyboard picture imitates the selected effect
// by tinting key pictures. The keyboard runs the real effect; this is the program's own
// approximation. A tick takes the lighting working values and says, for every key picture,
// whether to tint it (and with which colour), to untint it, or to leave it alone. A tick
// allocates nothing: all state is fixed-size and the frame is reused.
#pragma once

#include <array>
#include <cstdint>

#include "lighting/preview/preview_tables.h"
#include "lighting/preview/wave_set.h"

namespace tarvik::lighting::preview {

class PreviewRandom;

// What the preview reads from the lighting working values. Brightness and speed are not here:
// the preview ignores them.
struct PreviewInput {
  int effect = 1;
  uint8_t direction = 0;  // 255 or 0; any non-zero value counts as 255
  bool random_colour = false;
  Colour colour = MakeColour(255, 0, 0);  // red in the low byte
  bool lighting_mode = true;              // off: a tick does nothing
};

// The key pictures a tick may touch: the 106 key buttons in button index order, then the Fn
// button, then the nine G buttons.
inline constexpr int kPictureCount = 106 + 1 + 9;
inline constexpr int kFnControlId = 1174;
const std::array<int16_t, kPictureCount>& PictureControlIds();
// The picture index of a control id, or -1.
int PictureIndexOf(int control_id);

enum class TintAction : uint8_t {
  kLeave,   // the tick did not touch the picture
  kRemove,  // show the picture untinted
  kSet,     // tint it with colour (repainted even when the colour is the same as before)
};
struct PictureTint {
  TintAction action = TintAction::kLeave;
  Colour colour = 0;
  friend bool operator==(const PictureTint&, const PictureTint&) = default;
};
using PreviewFrame = std::array<PictureTint, kPictureCount>;

// Everything the preview remembers between ticks. The reset clears only part of it: what
// it leaves alone carries on where it was when the effect comes back.
struct PreviewState {
  bool reset_pending = true;
  int last_effect = -1;

  std::array<int, 13> phase{};  // effects 1 to 6, 11 and 12, indexed by effect number

  // Effect 11: each snake key's wheel index, given once on the effect's first tick.
  bool snake_hues_given = false;
  std::array<uint8_t, kSnakeLength> snake_hue{};

  int twinkle_position = 0;  // effect 10, an index into kTwinkleOrder
  bool wave13_started = false;

  // Effect 14's step, effect 15's position and effect 18's phase.
  int step_counter = 0;
  int typing_stage = 0;
  uint8_t typing_hue = 0;

  WaveSet shared_waves;  // effect 15
  WaveSet waves13, waves14, waves16;
  LevelSet levels10_15, levels13, levels14, levels16;
};

class EffectPreview {
 public:
  explicit EffectPreview(PreviewRandom& random) : random_(random) {}

  // Selecting an effect restarts the preview at the next tick.
  void MarkForReset() { state_.reset_pending = true; }

  // One tick. The frame stays valid until the next tick.
  const PreviewFrame& Tick(const PreviewInput& input);

  const PreviewState& state() const { return state_; }
  PreviewState& mutable_state() { return state_; }

 private:
  void Reset();
  void Step(const PreviewInput& input);
  void Paint(int control_id, Colour colour);
  void RemoveAll();

  // The step of each effect that has one.
  void StepEffect1(const PreviewInput& input);
  void StepEffect2(const PreviewInput& input);
  void StepEffect3(const PreviewInput& input);
  void StepEffect4(const PreviewInput& input);
  void StepEffect5(const PreviewInput& input);
  void StepEffect6(const PreviewInput& input);
  void StepEffect10(const PreviewInput& input);
  void StepEffect11();
  void StepEffect12(const PreviewInput& input);
  void StepEffect13(const PreviewInput& input);
  void StepEffect14(const PreviewInput& input);
  void StepEffect15(const PreviewInput& input);
  void StepEffect16(const PreviewInput& input);
  void StepEffect18(const PreviewInput& input);

  void LightKey(LevelSet& levels, int control_id, uint8_t hue);
  void PaintLevels(LevelSet& levels, uint8_t (*decay)(uint8_t), const PreviewInput& input);

  PreviewRandom& random_;
  PreviewState state_;
  PreviewFrame frame_{};
};

// Phase advance: with d non-zero phase + step, less m once it reaches m; with d zero
// phase - step, plus m once it drops below 0.
constexpr int AdvancePhase(int d, int phase, int step, int m) {
  if (d != 0) {
    phase += step;
    if (phase >= m) phase -= m;
  } else {
    phase -= step;
    if (phase < 0) phase += m;
  }
  return phase;
}

}  // namespace tarvik::lighting::preview
