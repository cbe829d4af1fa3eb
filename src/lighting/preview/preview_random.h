// The preview's random numbers. The reacting effects reseed the generator from the clock at
// the start of a step, so only the time in seconds and the order of the draws matter.
#pragma once

#include <cstdint>
#include <random>

namespace tarvik::lighting::preview {

class PreviewRandom {
 public:
  virtual ~PreviewRandom() = default;
  // Starts the sequence again from the current time in seconds.
  virtual void Reseed() = 0;
  // The next number of the sequence; the steps take it modulo 255.
  virtual uint32_t Next() = 0;
};

// The program's generator: seeded from a clock in seconds (the wall clock unless one is given).
class ClockRandom final : public PreviewRandom {
 public:
  using SecondsClock = int64_t (*)();
  static int64_t WallClockSeconds();

  explicit ClockRandom(SecondsClock clock = &WallClockSeconds) : clock_(clock) {}

  void Reseed() override;
  uint32_t Next() override { return static_cast<uint32_t>(engine_()); }

 private:
  SecondsClock clock_;
  std::minstd_rand engine_;
};

}  // namespace tarvik::lighting::preview
