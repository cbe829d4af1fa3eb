/*
 * Connects the assignment dialog's macro requests to the macro editor and recorder; applying the
 * list stops any recording first and reports the result to the handler.
 */
#include "macros/editor_macro_side.h"

namespace tarvik::macros {

void EditorMacroSide::ApplyMacroList() {
  recorder_.Stop();
  const MacroListApplied applied = editor_.ApplyMacroList();
  if (on_applied_) on_applied_(applied);
}

std::optional<assign::SelectedMacro> EditorMacroSide::Selected() const {
  const int current = editor_.Current();
  // A negative current index means no macro is selected.
  if (current < 0) return std::nullopt;
  return assign::SelectedMacro{editor_.Macros()[static_cast<std::size_t>(current)].id,
                               editor_.Cycles()};
}

}  // namespace tarvik::macros
