// Building and decoding the macro area for two lists: one filling 8 KiB (ten long macros) and
// one of 100 short macros, both with names. Run by hand: build/bench-bin/macro_area_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "macros/macro_area.h"
#include "text/language_texts.h"

namespace {

using namespace tarvik::macros;

MacroList MakeList(int macros, int actions_each) {
  const tarvik::keys::KeyCode keys[] = {0x01E, 0x01D, 0x120, 0x15F};  // four kinds of key
  MacroList list;
  for (int m = 0; m < macros; ++m) {
    MacroRecord macro;
    macro.name = DefaultMacroName(m + 1);
    macro.id = static_cast<uint16_t>(m + 1);
    for (int a = 0; a < actions_each; ++a) {
      macro.actions.push_back(
          {10 * a, keys[a % 4], a % 2 == 0 ? Direction::kPress : Direction::kRelease});
    }
    list.push_back(std::move(macro));
  }
  return list;
}

// 10 macros of 199 actions: 8 158 bytes with names.
const MacroList& EightKiBList() {
  static const MacroList list = MakeList(10, 199);
  return list;
}

// 100 macros of 16 actions: 8 400 bytes with names.
const MacroList& HundredMacroList() {
  static const MacroList list = MakeList(100, 16);
  return list;
}

void Build(benchmark::State& state, const MacroList& list) {
  for (auto _ : state)
    benchmark::DoNotOptimize(BuildMacroArea(list, true));
  state.counters["bytes"] = static_cast<double>(MacroAreaSizesOf(list).with_names);
}

void Decode(benchmark::State& state, const MacroList& list) {
  const std::vector<uint8_t> area = BuildMacroArea(list, true);
  for (auto _ : state)
    benchmark::DoNotOptimize(DecodeMacroArea(area));
  state.counters["bytes"] = static_cast<double>(area.size());
}

void BM_BuildEightKiB(benchmark::State& state) {
  Build(state, EightKiBList());
}
void BM_DecodeEightKiB(benchmark::State& state) {
  Decode(state, EightKiBList());
}
void BM_BuildHundredMacros(benchmark::State& state) {
  Build(state, HundredMacroList());
}
void BM_DecodeHundredMacros(benchmark::State& state) {
  Decode(state, HundredMacroList());
}

BENCHMARK(BM_BuildEightKiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeEightKiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildHundredMacros)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeHundredMacros)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
