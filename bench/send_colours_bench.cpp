// A full Send user colour map (BeginTransfer, seven colour writes, EndTransfer: nine frames)
// against the simulated keyboard at 1 ms per direction, from a user colour file with every
// key's colour: wall time against the floor of 9 x 2 ms. EndTransfer's settling pause is
// part of every group; the ratio without it is shown too.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "device/link_timing.h"
#include "lighting/lighting_engine.h"
#include "support/sim_link.h"

int main() {
  using namespace tarvik;
  testing::SimLink link({.latency_ms = 1, .trace = false, .extra_args = {}});
  if (!link.ready()) {
    std::fprintf(stderr, "no simulated keyboard: %s\n", link.sim().error().c_str());
    return 1;
  }
  QTemporaryDir data;
  {
    QFile file(lighting::UserColourFilePath(data.path(), 0));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write("[PRESENTMODE]\nmode=0\n[Mode0]\ntool=0\njcolor=0,0,0\ncolor=0,0,0\n");
    for (int k = 0; k < lighting::kPaintableKeys; ++k) {
      file.write(QStringLiteral("%1=%2,%3,%4,0\n")
                     .arg(lighting::SlotOfKey(k))
                     .arg(k)
                     .arg(255 - k)
                     .arg(k * 2)
                     .toUtf8());
    }
  }
  lighting::LightingPanelView quiet;
  lighting::LightingEngine engine(link.commands(), {data.path(), {}, 0}, quiet);
  engine.SetCurrentProfile(0);

  constexpr int kRuns = 21;
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const int result = engine.SendUserColourMap();
    runs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (result != device::kOk) {
      std::fprintf(stderr, "the send failed: %d\n", result);
      return 1;
    }
  }
  std::sort(runs.begin(), runs.end());

  // The file part alone: parse the user colour file and fill the map.
  constexpr int kLoads = 200;
  const auto load_start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads; ++i)
    engine.LoadCurrentUserMode();
  const double load_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load_start)
          .count() /
      kLoads;

  const double floor_ms = 9 * 2.0;
  const double pause_ms =
      std::chrono::duration<double, std::milli>(device::LinkTiming{}.end_pause).count();
  const double median = runs[kRuns / 2];
  std::printf(
      "send user colour map, 9 frames at 1 ms per direction: median %.1f ms of %d (best %.1f, "
      "worst %.1f); floor %.0f ms; ratio %.3f (best %.3f); without the %.0f ms pause before "
      "EndTransfer: ratio %.3f; loading the user mode from its file: %.3f ms\n",
      median, kRuns, runs.front(), runs.back(), floor_ms, median / floor_ms,
      runs.front() / floor_ms, pause_ms, (median - pause_ms) / floor_ms, load_ms);
  return 0;
}
