// Encoding, decoding, loading and saving the keyboard's data: each far below a millisecond.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "assign/key_table_codec.h"
#include "profiles/profile_file.h"

namespace {

using namespace tarvik;

// Every key of profile 0 reassigned, 20 macros of 100 actions, and two program paths.
assign::SettingsData BusyProfile() {
  assign::SettingsData data;
  profiles::MakeDefaultImage(data.image);
  // Block 0's records 0 to 255 all get the same key assignment, so the encoded table comes from a
  // fully filled block.
  for (int r = 0; r < 256; ++r)
    data.image.SetRecord(0, r, {assign::kKindKey, 0, 0x01E});
  data.image.SetRecord(1, 0x10, {assign::kKindLaunch});
  data.image.SetRecord(1, 0x11, {assign::kKindLaunch});
  // Each text sits at 512 plus the record index, which ties these two paths to the launch records
  // 0x10 and 0x11 of block 1.
  data.texts.Set(512 + 0x10, u"/usr/bin/steam");
  data.texts.Set(512 + 0x11, u"/usr/games/one-more");
  // Ids run from 1 to 20, and each macro holds 100 copies of the same press action.
  for (uint16_t id = 1; id <= 20; ++id) {
    macros::MacroRecord macro;
    macro.id = id;
    macro.name = u"Macro";
    macro.actions.assign(100, {10, 0x01E, macros::Direction::kPress});
    data.macros.push_back(macro);
  }
  return data;
}

void BM_EncodeKeyTable(benchmark::State& state) {
  // The profile is built once outside the loop, so only the encode is timed; DoNotOptimize keeps
  // its result from being dropped.
  const assign::SettingsData data = BusyProfile();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        assign::EncodeKeyTable(0, data.image, assign::kCompiledDefaultLayout, data.macros));
  }
}
BENCHMARK(BM_EncodeKeyTable);

void BM_DecodeKeyTable(benchmark::State& state) {
  const assign::SettingsData data = BusyProfile();
  const assign::KeyTableBytes table =
      assign::EncodeKeyTable(0, data.image, assign::kCompiledDefaultLayout, data.macros);
  assign::SettingsImage image;
  for (auto _ : state) {
    // Each pass decodes into the same image, and ClobberMemory makes the compiler treat those
    // writes as observed.
    assign::DecodeKeyTable(table, assign::kCompiledDefaultLayout, 0, image);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeKeyTable);

void BM_SaveProfileFile(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath("busy.tvk");
  assign::SettingsData data = BusyProfile();
  for (auto _ : state) {
    if (!profiles::SaveProfileFile(path, data)) state.SkipWithError("save failed");
  }
  // Throughput is the size of the file after the last save, multiplied by the iteration count.
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_SaveProfileFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProfileFile(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath("busy.tvk");
  assign::SettingsData data = BusyProfile();
  // The file is saved once before timing; if that fails the benchmark is skipped and returns
  // before reaching the loop.
  if (!profiles::SaveProfileFile(path, data)) {
    state.SkipWithError("save failed");
    return;
  }
  assign::SettingsData loaded;
  for (auto _ : state) {
    if (!profiles::LoadProfileFile(path, loaded)) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_LoadProfileFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
