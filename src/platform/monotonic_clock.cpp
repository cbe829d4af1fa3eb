/*
 * Turns std::chrono::steady_clock's time since its epoch into whole milliseconds, truncated.
 */
#include "platform/monotonic_clock.h"

#include <chrono>

namespace tarvik::platform {

int64_t SteadyClock::NowMs() const {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

}  // namespace tarvik::platform
