// Waits for a condition that another thread or process brings about, looking at it until it
// holds. The limit only ends a test whose condition never comes (the fault it looks for); a
// working program meets it long before, however busy the machine. (Tests with a Qt event loop
// use QTest::qWaitFor, which keeps the loop running.)
#pragma once

#include <chrono>
#include <thread>

namespace tarvik::testing {

template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tarvik::testing
