// Draws preview ticks as small keyboard pictures, for `tarvikctl preview --png`.
#pragma once

#include <string>
#include <vector>

#include "lighting/preview/effect_preview.h"

namespace tarvik::ctl {

// The largest number of ticks one picture holds.
inline constexpr int kMaxPngTicks = 500;

// One keyboard picture per tick, left to right and then row by row, five to a row, each under
// its tick number (counted from 1). Each key
// shows its tint after that tick: filled with the tint colour, or grey when untinted; a tick
// that leaves a key alone keeps its look from the tick before. Returns false when the file
// cannot be written.
bool WritePreviewPng(const std::vector<lighting::preview::PreviewFrame>& ticks,
                     const std::string& file);

}  // namespace tarvik::ctl
