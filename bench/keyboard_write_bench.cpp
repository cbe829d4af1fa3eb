// Writing a configuration that fills the keyboard's whole macro memory (8 KiB) plus the
// three key tables, as Import does, against the simulated keyboard at 1 ms per direction:
// wall time against the floor of frames x 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "assign/keyboard_transfer.h"
#include "macros/macro_area.h"
#include "profiles/profile_file.h"
#include "support/sim_link.h"

namespace {

using namespace tarvik;

// Collects every message instead of showing it and answers no to every question, so the write
// needs no user.
class SilentPrompter final : public platform::Prompter {
 public:
  void ShowMessage(const QString& text) override { messages.push_back(text); }
  bool AskYesNo(const QString&) override { return false; }
  std::vector<QString> messages;
};

// Two macros whose area with names is exactly `capacity` bytes (8192: 2000 + 37 actions).
macros::MacroList FillingMacros() {
  macros::MacroList list(2);
  for (uint16_t i = 0; i < 2; ++i) {
    list[i].id = static_cast<uint16_t>(i + 1);
    list[i].name = u"Fill";
    // The first macro gets 2000 identical press actions and the second 37, with ids 1 and 2.
    list[i].actions.assign(i == 0 ? 2000 : 37, {10, 0x01E, macros::Direction::kPress});
  }
  return list;
}

}  // namespace

int main() {
  testing::SimLink link({.latency_ms = 1, .trace = false, .extra_args = {}});
  if (!link.ready()) {
    std::fprintf(stderr, "no simulated keyboard: %s\n", link.sim().error().c_str());
    return 1;
  }
  assign::EditCopy edit;
  assign::DownloadCopy download;
  profiles::MakeDefaultImage(edit.data().image);
  edit.data().macros = FillingMacros();
  const std::size_t area = macros::MacroAreaSizesOf(edit.data().macros).with_names;
  // The target pairs the simulated keyboard's commands with a macro memory capacity of 8192 bytes
  // and the compiled default layout.
  const assign::KeyboardTarget target{link.commands(), 8192, assign::kCompiledDefaultLayout};
  // Frames are two, plus the macro area in 56-byte pieces rounded up, plus seven for each of three
  // key tables: an area of 8192 bytes gives (8192 + 55) / 56 = 147 pieces, so 2 + 147 + 21 = 170
  // frames and a 340 ms floor.
  const std::size_t frames = 2 + (area + 55) / 56 + 3 * 7;
  SilentPrompter prompter;

  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const assign::WriteResult written =
        assign::WriteKeyboard(edit, download, target, assign::kAllProfiles, prompter);
    if (!written.ok()) {
      std::fprintf(stderr, "the write failed: %s\n", written.Describe().c_str());
      return 1;
    }
    runs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  // After sorting, index 2 of the five runs is the median, front the best and back the worst.
  std::sort(runs.begin(), runs.end());
  const double floor_ms = static_cast<double>(frames) * 2.0;
  // The warning suffix appears whenever the prompter received any message at all.
  std::printf(
      "macro area %zu bytes + 3 key tables = %zu frames at 1 ms per direction: median "
      "%.1f ms of 5 (best %.1f, worst %.1f); floor %.0f ms; ratio %.3f (best %.3f)%s\n",
      area, frames, runs[2], runs.front(), runs.back(), floor_ms, runs[2] / floor_ms,
      runs.front() / floor_ms, prompter.messages.empty() ? "" : "; names dropped!");
  return 0;
}
