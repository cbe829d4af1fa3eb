// The macro editor over an edit copy, with a recording prompter and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "assign/settings_copy.h"
#include "macro_test_support.h"
#include "macros/macro_editor.h"
#include "platform/monotonic_clock.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace tarvik::macros::testing {

class FakeClock final : public platform::MonotonicClock {
 public:
  // Time stands still unless a test calls Advance. It starts at 1000 ms.
  int64_t NowMs() const override { return now_ms; }
  void Advance(int64_t ms) { now_ms += ms; }
  int64_t now_ms = 1000;
};

inline MacroRecord Named(std::u16string name, uint16_t id, std::size_t taps = 0) {
  // Builds a macro with `taps` taps from Taps and the given id.
  return Macro(std::move(name), Taps(taps), 1, id);
}

class EditorTest : public ::testing::Test {
 protected:
  // Language texts are reset before each test so none carry over from an earlier one.
  void SetUp() override { text::ResetLanguageTexts(); }

  // The edit copy holds `macros`; the editor is loaded from it.
  void LoadWith(MacroList macros) {
    {
      // Every access to the edit copy holds its mutex. The inner scope releases the lock before
      // Load runs.
      std::lock_guard lock(edit.mutex());
      edit.data().macros = std::move(macros);
    }
    editor.Load();
  }

  void Assign(int block, int record, uint32_t macro_id) {
    std::lock_guard lock(edit.mutex());
    // Assigns the macro with macro_id to the given block and record.
    edit.data().image.SetRecord(block, record, {assign::kKindMacro, 1, macro_id, 0, 0});
  }

  assign::KeyAssignment RecordOf(int block, int record) {
    std::lock_guard lock(edit.mutex());
    return edit.data().image.Record(block, record);
  }

  MacroList EditCopyMacros() {
    std::lock_guard lock(edit.mutex());
    return edit.data().macros;
  }

  std::vector<std::u16string> MacroNames() const {
    std::vector<std::u16string> names;
    for (const MacroRecord& macro : editor.Macros())
      names.push_back(macro.name);
    return names;
  }

  std::vector<int> Delays() const {
    std::vector<int> delays;
    for (const MacroAction& action : editor.Actions())
      delays.push_back(action.delay_ms);
    return delays;
  }

  assign::EditCopy edit;
  tarvik::testing::RecordingPrompter prompter;
  // Declared after edit and prompter so both are constructed before the editor that takes them.
  MacroEditor editor{edit, prompter};
};

}  // namespace tarvik::macros::testing
