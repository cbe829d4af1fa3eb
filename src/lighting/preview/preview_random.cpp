/*
 * Seeds the preview's minstd_rand engine from a seconds clock, so reseeds within the same second
 * replay the same draws.
 */
#include "lighting/preview/preview_random.h"

#include <ctime>

namespace tarvik::lighting::preview {

int64_t ClockRandom::WallClockSeconds() {
  return static_cast<int64_t>(std::time(nullptr));
}

void ClockRandom::Reseed() {
  engine_.seed(static_cast<std::minstd_rand::result_type>(static_cast<uint64_t>(clock_())));
}

}  // namespace tarvik::lighting::preview
