// Device link figures against the simulated keyboard at 1 ms per direction:
//  - a 300-piece write: wall time, frames per second, and the ratio to the floor of
//    300 x 2 ms (one request and one reply per piece);
//  - ten idle seconds with the keyboard attached and the session running: CPU time and
//    voluntary context switches (wake-ups) of the whole process, library threads included.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "device/device_result.h"
#include "device/device_session.h"
#include "device/quellin_library.h"
#include "support/sim_process.h"

namespace {

using namespace std::chrono_literals;
using tarvik::device::kOk;

class NullSink final : public tarvik::device::MainWindowSink {
 public:
  void SendMessage(uint32_t, uint32_t) override {}
  void PostMessage(uint32_t, uint32_t) override {}
  void StartTimer(int, int) override {}
  void HideWindow() override {}
  void SetTrayIcon(int) override {}
  void ShowGBank(bool) override {}
  void ShowMessage(const std::string&) override {}
  void WaitUntilInitialised() override {}
};

struct Usage {
  double cpu_ms;
  long wakeups;
};

Usage ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw};
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

constexpr std::size_t kPieces = 300;
constexpr std::size_t kPieceBytes = 56;

}  // namespace

int main() {
  tarvik::testing::SimProcess sim({.latency_ms = 1, .trace = false, .extra_args = {}});
  if (!sim.running()) {
    std::fprintf(stderr, "cannot start the simulated keyboard: %s\n", sim.error().c_str());
    return 1;
  }
  sim.ExportEnvironment();
  auto loaded = tarvik::device::LoadQuellin(tarvik::testing::BinaryFolder());
  if (!loaded.library) {
    std::fprintf(stderr, "%s\n", loaded.error.c_str());
    return 1;
  }
  tarvik::device::DeviceLink link(std::move(loaded.library));
  NullSink sink;
  std::atomic<bool> auto_open{true};
  tarvik::device::DeviceSession session(link, sink, auto_open);
  if (!session.Start()) {
    std::fprintf(stderr, "the device library refused the registrations\n");
    return 1;
  }
  for (int i = 0; i < 200 && session.last_device_count() == 0; ++i)
    std::this_thread::sleep_for(10ms);
  session.Drain();
  auto& commands = session.commands();

  // Room for 300 pieces: the macro memory byte is the keyboard's, set through its block.
  std::array<uint8_t, tarvik::device::kConfigBlockSize> config{};
  if (commands.ReadConfigBlock(config) != kOk) return 1;
  config[11] = 255;
  if (commands.WriteConfigBlock(config) != kOk) return 1;

  std::vector<uint8_t> area(kPieces * kPieceBytes);
  std::iota(area.begin(), area.end(), uint8_t{0});
  // As the program writes: one group, the pieces timed one by one.
  constexpr int kRuns = 7;
  std::vector<double> runs;
  std::vector<double> frames;
  for (int run = 0; run < kRuns; ++run) {
    if (commands.BeginTransfer() != kOk) return 1;
    const auto start = Clock::now();
    auto last = start;
    const int result = commands.WriteMacroArea(area, [&](std::size_t, std::size_t) {
      const auto now = Clock::now();
      frames.push_back(Ms(now - last));
      last = now;
    });
    runs.push_back(Ms(Clock::now() - start));
    if (result != kOk || commands.EndTransfer() != kOk) {
      std::fprintf(stderr, "the write failed\n");
      return 1;
    }
  }
  std::sort(runs.begin(), runs.end());
  std::sort(frames.begin(), frames.end());
  const double median = runs[runs.size() / 2];
  const double floor_ms = kPieces * 2.0;
  const auto frame_at = [&](double q) {
    return frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))];
  };
  std::printf(
      "write of %zu pieces at 1 ms per direction, %d runs: median %.1f ms (best %.1f, "
      "worst %.1f); floor %.0f ms; ratio %.3f (best %.3f); %.0f frames/s\n",
      kPieces, kRuns, median, runs.front(), runs.back(), floor_ms, median / floor_ms,
      runs.front() / floor_ms, static_cast<double>(kPieces) / (median / 1000.0));
  std::printf("one frame: median %.3f ms (ratio %.3f to 2 ms), p90 %.3f, p99 %.3f, max %.3f\n",
              frame_at(0.5), frame_at(0.5) / 2.0, frame_at(0.9), frame_at(0.99), frames.back());

  const Usage before = ProcessUsage();
  std::this_thread::sleep_for(10s);
  const Usage after = ProcessUsage();
  std::printf(
      "idle 10 s, keyboard attached: CPU %.1f ms, voluntary context switches %ld "
      "(the sleeping main thread accounts for 1)\n",
      after.cpu_ms - before.cpu_ms, after.wakeups - before.wakeups);
  return 0;
}
