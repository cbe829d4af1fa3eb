// Milliseconds from a clock that never goes back, behind an interface so that tests set the
// time.
#pragma once

#include <cstdint>

namespace tarvik::platform {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Milliseconds since an arbitrary fixed point; only differences mean anything.
  virtual int64_t NowMs() const = 0;
};

// std::chrono::steady_clock.
class SteadyClock final : public MonotonicClock {
 public:
  int64_t NowMs() const override;
};

}  // namespace tarvik::platform
