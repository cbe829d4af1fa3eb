// Waves and light levels of the reacting effects (10, 13 to 16).
#pragma once

#include <array>
#include <cstdint>

#include "lighting/preview/preview_tables.h"

namespace tarvik::lighting::preview {

class PreviewRandom;

// Four planes of one byte per grid column; bit k stands for grid row k (bits 6 and 7 are rows
// below the grid). Each plane travels its own way: P0 left and down, P1 right and down,
// P2 right and up, P3 left and up. Shifting a byte left moves its bits one row down.
struct WaveSet {
  using Plane = std::array<uint8_t, kGridColumns>;
  std::array<Plane, 4> planes{};

  void Clear() { planes = {}; }
  // Sets the bits of mask in column in all four planes.
  void Mark(int column, uint8_t mask) {
    for (Plane& plane : planes)
      plane[column] |= mask;
  }
  uint8_t Union(int column) const {
    return planes[0][column] | planes[1][column] | planes[2][column] | planes[3][column];
  }
  friend bool operator==(const WaveSet&, const WaveSet&) = default;
};

// Per light cell: its level (0..255) and its hue (an index into kRandomColours).
struct LevelSet {
  std::array<uint8_t, kCellCount> level{};
  std::array<uint8_t, kCellCount> hue{};

  void Clear() {
    level = {};
    hue = {};
  }
};

// One tick of fading: rule A for effects 10, 13, 15 and 16, rule B (faster at the top) for 14.
uint8_t DecayA(uint8_t level);
uint8_t DecayB(uint8_t level);

// Moves every plane one step its way (effects 13, 14 and 16); bits leaving a byte are lost.
void SpreadWave(WaveSet& waves);

// The rain of effect 15: P0 and P1 fall one row, P2 and P3 rise one row.
void ShiftRain(WaveSet& waves);

// Lights (level 255) every cell under a set bit, column by column and row by row within a
// column; with random colour each lit cell also draws a hue. Reseeds the generator first.
void SeedWaves(const WaveSet& waves, LevelSet& levels, bool random_colour, PreviewRandom& random);

}  // namespace tarvik::lighting::preview
