// One effect preview tick per effect, with and without random colours, on the program's own
// clock-seeded generator; the preview ticks every 50 ms. "allocs" counts allocations per tick
// (the tick is meant to make none). Run by hand: build/bench-bin/preview_bench
#include <benchmark/benchmark.h>

#include "lighting/preview/effect_preview.h"
#include "lighting/preview/preview_random.h"
#include "support/allocation_counter.h"

namespace {

using namespace tarvik::lighting::preview;

void BM_PreviewTick(benchmark::State& state) {
  ClockRandom random;
  EffectPreview preview(random);
  PreviewInput input;
  input.effect = static_cast<int>(state.range(0));
  input.random_colour = state.range(1) != 0;
  input.direction = 255;
  preview.Tick(input);
  const long before = tarvik::testing::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(preview.Tick(input).data());
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(tarvik::testing::AllocationCount() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PreviewTick)
    ->ArgNames({"effect", "random"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 18, 20}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
