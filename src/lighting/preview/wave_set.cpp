/*
 * Moves the four wave planes of the reacting effects, fades light levels and lights the cells
 * under set wave bits. The light cell of each grid position is worked out at compile time, so
 * SeedWaves can map a row bit in a column straight to a cell.
 */
#include "lighting/preview/wave_set.h"

#include "lighting/preview/preview_random.h"

namespace tarvik::lighting::preview {
namespace {

// A right shift moves each row bit one row up and loses row 0; Down shifts left, moving bits down
// and losing bit 7.
uint8_t Up(uint8_t bits) {
  return static_cast<uint8_t>(bits >> 1);
}
uint8_t Down(uint8_t bits) {
  return static_cast<uint8_t>(bits << 1);
}

// Worked numbers: 255 falls to 235 under DecayA and to 225 under DecayB, 20 loses 5, 10 loses 1,
// and 0 stays 0. With the losses used here, no band loses more than its lowest level, so the
// result never wraps.
uint8_t Decay(uint8_t level, int top_loss, int upper_loss) {
  int loss = 0;
  if (level >= 128) {
    loss = top_loss;
  } else if (level >= 64) {
    loss = upper_loss;
  } else if (level >= 32) {
    loss = 10;
  } else if (level >= 17) {
    loss = 5;
  } else if (level >= 1) {
    loss = 1;
  }
  return static_cast<uint8_t>(level - loss);
}

// Grid rows and the light cell of every grid position, looked up once.
struct GridCells {
  std::array<std::array<uint8_t, kGridColumns>, kGridRows> cell{};
  constexpr GridCells() {
    for (int row = 0; row < kGridRows; ++row) {
      for (int column = 0; column < kGridColumns; ++column) {
        const int id = kKeyGrid[row][column];
        // Empty grid cells and keys without a light cell both map to kNoCell.
        cell[row][column] = static_cast<uint8_t>(id == 0 ? kNoCell : CellOf(id));
      }
    }
  }
};
constexpr GridCells kGridCells;

}  // namespace

uint8_t DecayA(uint8_t level) {
  return Decay(level, 20, 16);
}
uint8_t DecayB(uint8_t level) {
  return Decay(level, 30, 20);
}

void SpreadWave(WaveSet& waves) {
  auto& p0 = waves.planes[0];
  auto& p1 = waves.planes[1];
  auto& p2 = waves.planes[2];
  auto& p3 = waves.planes[3];
  p3[0] = Up(p3[0]);
  p0[0] = Down(p0[0]);
  // Traced through, each P3 column c becomes Up(old c) | old c+1, and P0 does the same with Down.
  // A lone bit 3 in column 10 becomes bit 2 in column 10 plus bit 3 in column 9. Column 22 only
  // shifts.
  for (int a = 0; a <= 10; ++a) {
    const int even = 2 * a;
    p3[even] |= p3[even + 1];
    p3[even + 1] = Up(p3[even + 1]) | p3[even + 2];
    p3[even + 2] = Up(p3[even + 2]);
    p0[even] |= p0[even + 1];
    p0[even + 1] = Down(p0[even + 1]) | p0[even + 2];
    p0[even + 2] = Down(p0[even + 2]);
  }
  p2[22] = Up(p2[22]) | p2[21];
  p1[22] = Down(p1[22]) | p1[21];
  p1[21] = Down(p1[21]);
  p2[21] = Up(p2[21]);
  // Walking right to left leaves each P1 and P2 column as its shifted old value ORed with the old
  // column to its left, and column 0 only shifts.
  for (int j = 20; j >= 0; --j) {
    p2[j + 1] |= p2[j];
    p1[j + 1] |= p1[j];
    p2[j] = Up(p2[j]);
    p1[j] = Down(p1[j]);
  }
}

void ShiftRain(WaveSet& waves) {
  for (int column = 0; column < kGridColumns; ++column) {
    waves.planes[0][column] = Down(waves.planes[0][column]);
    waves.planes[1][column] = Down(waves.planes[1][column]);
    waves.planes[2][column] = Up(waves.planes[2][column]);
    waves.planes[3][column] = Up(waves.planes[3][column]);
  }
}

void SeedWaves(const WaveSet& waves, LevelSet& levels, bool random_colour, PreviewRandom& random) {
  // Reseeding first means the hues depend only on the clock second and on the order in which cells
  // are lit.
  random.Reseed();
  for (int column = 0; column < kGridColumns; ++column) {
    const uint8_t bits = waves.Union(column);
    if (bits == 0) continue;
    for (int row = 0; row < kGridRows; ++row) {
      const int cell = kGridCells.cell[row][column];
      if ((bits & (1 << row)) == 0 || cell >= kCellCount) continue;
      levels.level[cell] = 255;
      // A wide key fills several columns, so its cell draws once per column and the last draw
      // wins.
      if (random_colour) levels.hue[cell] = static_cast<uint8_t>(random.Next() % 255);
    }
  }
}

}  // namespace tarvik::lighting::preview
