// The key assignment dialog's macro page as the AssignmentEditor sees it: the macro editor's
// list and selection, and its recorder.
#pragma once

#include <functional>
#include <optional>

#include "assign/macro_side.h"
#include "macros/macro_editor.h"
#include "macros/macro_recorder.h"

namespace tarvik::macros {

class EditorMacroSide final : public assign::MacroSide {
 public:
  // Told what ApplyMacroList set back, so the window can redraw those keys' buttons.
  using AppliedHandler = std::function<void(const MacroListApplied&)>;

  EditorMacroSide(MacroEditor& editor, MacroRecorder& recorder, AppliedHandler on_applied = {})
      : editor_(editor), recorder_(recorder), on_applied_(std::move(on_applied)) {}

  void StopRecording() override { recorder_.Stop(); }
  void SelectMacro(uint16_t id) override { editor_.SelectById(id); }
  void ApplyMacroList() override;
  [[nodiscard]] std::optional<assign::SelectedMacro> Selected() const override;

 private:
  MacroEditor& editor_;
  MacroRecorder& recorder_;
  AppliedHandler on_applied_;
};

}  // namespace tarvik::macros
