// Waits for a condition that another thread or process brings about, looking at it until it
// holds. The limit only ends a test whose condition never comes (the fault it looks for); a
// working program meets it long before, however busy the machine. (Tests with a Qt event loop
// use QTest::qWaitFor, which keeps the loop running.)
#pragma once

#include <chrono>
#include <thread>

namespace tarvik::testing {

// `look_every` spaces the looks out for conditions that are costly to look at (those that
// ask the X server through xdotool, for instance).
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30),
                             std::chrono::milliseconds look_every = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(look_every);
  }
  return true;
}

// For conditions that ask the desktop: a look every 50 ms.
inline constexpr std::chrono::milliseconds kDesktopLook{50};

}  // namespace tarvik::testing
