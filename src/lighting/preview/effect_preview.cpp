#include "lighting/preview/effect_preview.h"

#include "keys/keyboard_picture.h"
#include "lighting/preview/preview_random.h"

namespace tarvik::lighting::preview {
namespace {

// Control ids of the keyboard picture lie in 1000..1208.
constexpr int kFirstId = 1000;
constexpr int kIdRange = 256;

std::array<int16_t, kPictureCount> MakePictureIds() {
  std::array<int16_t, kPictureCount> ids{};
  int n = 0;
  for (const keys::KeyButton& button : keys::kKeyButtons) {
    ids[n++] = static_cast<int16_t>(button.control_id);
  }
  ids[n++] = kFnControlId;
  for (int id : keys::kGButtonControlIds)
    ids[n++] = static_cast<int16_t>(id);
  return ids;
}

struct PictureLookup {
  std::array<int16_t, kPictureCount> ids = MakePictureIds();
  std::array<int8_t, kIdRange> index_by_id{};  // index + 1; 0 for no picture
  PictureLookup() {
    for (int i = 0; i < kPictureCount; ++i) {
      const int offset = ids[i] - kFirstId;
      if (offset >= 0 && offset < kIdRange) index_by_id[offset] = static_cast<int8_t>(i + 1);
    }
  }
};

const PictureLookup& Pictures() {
  static const PictureLookup lookup;
  return lookup;
}

// The light cell of every control id in range, so that a step does not search the snake.
struct CellLookup {
  std::array<uint8_t, kIdRange> cell{};
  constexpr CellLookup() {
    for (int i = 0; i < kIdRange; ++i)
      cell[i] = static_cast<uint8_t>(kNoCell);
    for (const SnakeKey& key : kSnakeOrder)
      cell[key.control_id - kFirstId] = key.cell;
  }
};
constexpr CellLookup kCells;

constexpr int FastCellOf(int control_id) {
  const int i = control_id - kFirstId;
  return i >= 0 && i < kIdRange ? kCells.cell[i] : kNoCell;
}

// The grid cell that the typing demo sends its wave from: key 1053, searched column by
// column, rows 0 to 5.
struct GridPlace {
  int row = 0;
  int column = 0;
};
constexpr GridPlace FirstGridPlaceOf(int control_id) {
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      if (kKeyGrid[row][column] == control_id) return {row, column};
    }
  }
  return {-1, -1};
}
constexpr GridPlace kTypingWaveStart = FirstGridPlaceOf(1053);
static_assert(kTypingWaveStart.row >= 0);

constexpr int kTypingEndKey = 1066;     // stage 1 waits for it to go dark
constexpr int kTypingCornerKey = 1083;  // the wave reaching it ends the demo's round

template <typename F>
void ForEachGridKey(F&& paint) {
  for (int row = 0; row < kGridRows; ++row) {
    for (int column = 0; column < kGridColumns; ++column) {
      const int id = kKeyGrid[row][column];
      if (id != 0) paint(row, column, id);
    }
  }
}

}  // namespace

const std::array<int16_t, kPictureCount>& PictureControlIds() {
  return Pictures().ids;
}

int PictureIndexOf(int control_id) {
  const int i = control_id - kFirstId;
  if (i < 0 || i >= kIdRange) return -1;
  return Pictures().index_by_id[i] - 1;
}

const PreviewFrame& EffectPreview::Tick(const PreviewInput& input) {
  frame_.fill(PictureTint{});
  if (!input.lighting_mode) return frame_;
  // A profile switch changes the working effect without a selection; the counter that
  // effects 14, 15 and 18 share must not carry one effect's range into another.
  if (input.effect != state_.last_effect) state_.reset_pending = true;
  state_.last_effect = input.effect;
  if (state_.reset_pending) Reset();
  Step(input);
  return frame_;
}

void EffectPreview::Reset() {
  state_.shared_waves.Clear();
  state_.shared_waves.Mark(9, 0x40);
  state_.waves16.Clear();
  state_.waves16.Mark(1, 0x01);
  state_.levels16.Clear();
  state_.levels10_15.Clear();
  state_.step_counter = 0;
  state_.typing_stage = 0;
  state_.typing_hue = 0;
  state_.reset_pending = false;
}

void EffectPreview::Step(const PreviewInput& input) {
  switch (input.effect) {
    case 1:
      return StepEffect1(input);
    case 2:
      return StepEffect2(input);
    case 3:
      return StepEffect3(input);
    case 4:
      return StepEffect4(input);
    case 5:
      return StepEffect5(input);
    case 6:
      return StepEffect6(input);
    case 10:
      return StepEffect10(input);
    case 11:
      return StepEffect11();
    case 12:
      return StepEffect12(input);
    case 13:
      return StepEffect13(input);
    case 14:
      return StepEffect14(input);
    case 15:
      return StepEffect15(input);
    case 16:
      return StepEffect16(input);
    case 18:
      return StepEffect18(input);
    case 20:
      return;  // the user effect: the pictures keep the user colours
    default:
      return RemoveAll();
  }
}

void EffectPreview::Paint(int control_id, Colour colour) {
  const int i = PictureIndexOf(control_id);
  if (i >= 0) frame_[i] = {TintAction::kSet, colour};
}

void EffectPreview::RemoveAll() {
  frame_.fill({TintAction::kRemove, 0});
}

// Columns sweep through the triangle ramp of the effect colour, or through the wheel.
void EffectPreview::StepEffect1(const PreviewInput& input) {
  int& phase = state_.phase[1];
  if (input.random_colour) {
    phase = AdvancePhase(input.direction, phase, 9, kWheelSize);
    ForEachGridKey(
        [&](int, int column, int id) { Paint(id, kHueWheel[(phase + 9 * column) % kWheelSize]); });
  } else {
    phase = AdvancePhase(input.direction, phase, 7, 96);
    ForEachGridKey([&](int, int column, int id) {
      Paint(id, ScaledColour(input.colour, kTriangleRamp[(phase + 7 * column) % 96]));
    });
  }
}

// Pulses run along the rows; with random colour the wheel drifts across the columns.
void EffectPreview::StepEffect2(const PreviewInput& input) {
  int& phase = state_.phase[2];
  if (input.random_colour) {
    phase = AdvancePhase(input.direction, phase, 4, kWheelSize);
    ForEachGridKey(
        [&](int, int column, int id) { Paint(id, kHueWheel[(phase + 5 * column) % kWheelSize]); });
    return;
  }
  phase = AdvancePhase(1, phase, 4, 128);
  const int move = input.direction != 0 ? 5 : 128 - 5;
  for (int row = 0; row < kGridRows; ++row) {
    int index = phase % 128;
    for (int column = 0; column < kGridColumns; ++column) {
      // Empty cells move the index too: the pulse runs along columns, not along keys.
      index = (index + move) % 128;
      const int id = kKeyGrid[row][column];
      if (id != 0) Paint(id, ScaledColour(input.colour, kPulseRamp[index]));
    }
  }
}

// Colours travel along the snake order.
void EffectPreview::StepEffect3(const PreviewInput& input) {
  int& phase = state_.phase[3];
  if (input.random_colour) {
    phase = AdvancePhase(input.direction, phase, 4, kWheelSize);
  } else {
    phase = AdvancePhase(input.direction, phase, 4, 96);
  }
  for (int i = 0; i < kSnakeLength; ++i) {
    const Colour colour = input.random_colour
                              ? kHueWheel[(phase + 5 * i) % kWheelSize]
                              : ScaledColour(input.colour, kTriangleRamp[(phase + 5 * i) % 96]);
    Paint(kSnakeOrder[i].control_id, colour);
  }
}

// The whole keyboard walks the wheel.
void EffectPreview::StepEffect4(const PreviewInput& input) {
  int& phase = state_.phase[4];
  phase = AdvancePhase(input.direction, phase, 2, kWheelSize);
  const Colour colour = kHueWheel[phase % kWheelSize];
  ForEachGridKey([&](int, int, int id) { Paint(id, colour); });
}

// Breathing: one level for all keys, colours fixed per column.
void EffectPreview::StepEffect5(const PreviewInput& input) {
  int& phase = state_.phase[5];
  phase = AdvancePhase(1, phase, 2, 128);
  const uint8_t level = kBreathingRamp[phase % 128];
  ForEachGridKey([&](int, int column, int id) {
    Paint(id, ScaledColour(input.random_colour ? kHueWheel[7 * column] : input.colour, level));
  });
}

// Still colours.
void EffectPreview::StepEffect6(const PreviewInput& input) {
  ForEachGridKey([&](int, int column, int id) {
    if (!input.random_colour) return Paint(id, input.colour);
    Paint(id, kHueWheel[column == kGridColumns - 1 ? 0 : 9 * column]);
  });
}

// Twinkle: three keys flare up each tick and every key fades.
void EffectPreview::StepEffect10(const PreviewInput& input) {
  random_.Reseed();
  LevelSet& levels = state_.levels10_15;
  for (int n = 0; n < 3; ++n) {
    int& position = state_.twinkle_position;
    position = position + 1 >= kSnakeLength || position < 0 ? 0 : position + 1;
    const int cell = kSnakeOrder[kTwinkleOrder[position]].cell;
    levels.level[cell] = 255;
    levels.hue[cell] = static_cast<uint8_t>(random_.Next() % 255);
  }
  PaintLevels(levels, &DecayA, input);
}

// Each snake key runs through the wheel from its own starting point.
void EffectPreview::StepEffect11() {
  if (!state_.snake_hues_given) {
    int start = 33;
    for (uint8_t& hue : state_.snake_hue) {
      hue = static_cast<uint8_t>(start);
      start += 33;
      if (start > kWheelSize) start -= kWheelSize;
    }
    state_.snake_hues_given = true;
  }
  for (int i = 0; i < kSnakeLength; ++i) {
    // A key that starts at 192 itself must wrap too, so the test is "at or past the end".
    int hue = state_.snake_hue[i] + 3;
    if (hue >= kWheelSize) hue = 0;
    state_.snake_hue[i] = static_cast<uint8_t>(hue);
    Paint(kSnakeOrder[i].control_id, kHueWheel[hue]);
  }
}

// Rows a sixth of the wheel apart, all walking it.
void EffectPreview::StepEffect12(const PreviewInput& input) {
  int& phase = state_.phase[12];
  phase = AdvancePhase(input.direction, phase, 3, kWheelSize);
  ForEachGridKey(
      [&](int row, int, int id) { Paint(id, kHueWheel[(phase + 32 * row) % kWheelSize]); });
}

// Ripples from column 9, restarted from the top or the bottom when they have run out.
void EffectPreview::StepEffect13(const PreviewInput& input) {
  WaveSet& waves = state_.waves13;
  if (!state_.wave13_started) {
    waves.Mark(9, 0x40);
    state_.wave13_started = true;
  }
  const uint8_t u = waves.Union(9);
  if (u == 0x01) waves.Mark(9, 0x01);
  if (u == 0x40) waves.Mark(9, 0x40);
  SeedWaves(waves, state_.levels13, input.random_colour, random_);
  SpreadWave(waves);
  PaintLevels(state_.levels13, &DecayA, input);
}

// Typing demo: a scripted burst of keys, then key pairs, then a wave from key 1053 that must
// reach the bottom left corner before the demo starts over.
void EffectPreview::StepEffect14(const PreviewInput& input) {
  LevelSet& levels = state_.levels14;
  uint8_t& hue = state_.typing_hue;
  int& s = state_.step_counter;
  ++hue;
  switch (state_.typing_stage) {
    case 0:
      if (s < 0 || s >= static_cast<int>(kTypingScript.size())) s = 0;
      for (int id : kTypingScript[s]) {
        if (id == 0) continue;  // an empty place is no key and takes no hue
        hue = static_cast<uint8_t>(hue + 11);
        LightKey(levels, id, input.random_colour ? hue : 0);
      }
      if (++s >= static_cast<int>(kTypingScript.size())) {
        s = 0;
        state_.typing_stage = 1;
      }
      break;
    case 1:
      // All the pairs at once, the first of them twice: a burst after the typed lines.
      while (s <= 30) {
        for (int id : kTypingPairs[s % 16]) {
          ++hue;
          LightKey(levels, id, input.random_colour ? hue : 0);
        }
        ++s;
      }
      if (levels.level[FastCellOf(kTypingEndKey)] == 0) {
        state_.typing_stage = 2;
        s = 0;
      }
      break;
    case 2:
      state_.waves14.Mark(kTypingWaveStart.column, static_cast<uint8_t>(1 << kTypingWaveStart.row));
      state_.typing_stage = 3;
      break;
    case 3:
      SeedWaves(state_.waves14, levels, input.random_colour, random_);
      SpreadWave(state_.waves14);
      if (levels.level[FastCellOf(kTypingCornerKey)] != 0) state_.typing_stage = 4;
      break;
    default:
      if (levels.level[FastCellOf(kTypingCornerKey)] == 0) {
        state_.typing_stage = 0;
        s = 0;
      }
      break;
  }
  PaintLevels(levels, &DecayB, input);
}

// Rain: three drops a tick start at the top of spread-out columns.
void EffectPreview::StepEffect15(const PreviewInput& input) {
  int& x = state_.step_counter;
  if (x < 0 || x >= kGridColumns) x = 0;
  x = x > 15 ? x - 16 : x + 7;
  for (int n = 0; n < 3; ++n) {
    x = x + 3 > kGridColumns - 1 ? x - 20 : x + 3;
    state_.shared_waves.Mark(x, 0x01);
  }
  SeedWaves(state_.shared_waves, state_.levels10_15, input.random_colour, random_);
  ShiftRain(state_.shared_waves);
  PaintLevels(state_.levels10_15, &DecayA, input);
}

// Waves from column 1 that bounce back from column 22.
void EffectPreview::StepEffect16(const PreviewInput& input) {
  WaveSet& waves = state_.waves16;
  if (waves.Union(1) == 0x01) waves.Mark(1, 0x01);
  if (waves.Union(kGridColumns - 1) == 0x40) waves.Mark(kGridColumns - 1, 0x40);
  SeedWaves(waves, state_.levels16, input.random_colour, random_);
  SpreadWave(waves);
  PaintLevels(state_.levels16, &DecayA, input);
}

// Rings of wheel colours around key 1052, spreading out or converging.
void EffectPreview::StepEffect18(const PreviewInput& input) {
  int& phase = state_.step_counter;
  if (input.direction != 0) {
    phase += 2;
    // At or past the end: a phase of 192 left by direction 0 must wrap as well.
    if (phase >= kWheelSize) phase = 0;
  } else {
    phase -= 2;
    if (phase < 0) phase = kWheelSize;  // shows like 0, so 0 is shown twice in a row
  }
  for (int g = 0; g < static_cast<int>(kRings.size()); ++g) {
    const Colour colour = kHueWheel[(phase + 21 * (g + 1)) % kWheelSize];
    for (int id : kRings[g]) {
      if (id != 0 && FastCellOf(id) < kNoCell) Paint(id, colour);
    }
  }
}

void EffectPreview::LightKey(LevelSet& levels, int control_id, uint8_t hue) {
  const int cell = FastCellOf(control_id);
  if (cell >= kCellCount) return;
  levels.level[cell] = 255;
  levels.hue[cell] = hue;
}

void EffectPreview::PaintLevels(LevelSet& levels, uint8_t (*decay)(uint8_t),
                                const PreviewInput& input) {
  for (const SnakeKey& key : kSnakeOrder) {
    uint8_t& level = levels.level[key.cell];
    level = decay(level);
    const Colour colour = input.random_colour ? kRandomColours[levels.hue[key.cell]] : input.colour;
    Paint(key.control_id, ScaledColour(colour, level));
  }
}

}  // namespace tarvik::lighting::preview
