// What the key assignment dialog needs from its macro page (the macro list being edited, its
// selection, the cycles field and the recorder). The macro page implements it; the dialog
// hands it to the AssignmentEditor, and tests script it.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvik::assign {

struct SelectedMacro {
  uint16_t id = 0;
  int cycles = 1;  // the cycles field's number
  friend bool operator==(const SelectedMacro&, const SelectedMacro&) = default;
};

class MacroSide {
 public:
  virtual ~MacroSide() = default;
  // Stops a running recording; nothing when none runs.
  virtual void StopRecording() = 0;
  // Selects the macro with this id in the macro list and loads its actions; the first macro
  // when the id is 0 or no macro has it; nothing when the list is empty.
  virtual void SelectMacro(uint16_t id) = 0;
  // Writes the dialog's macro list into the edit copy, resetting the records that refer to
  // macros that are gone (and telling the main window about their buttons).
  virtual void ApplyMacroList() = 0;
  // The selected macro and the cycles field; nothing when the list is empty or no macro is
  // selected.
  [[nodiscard]] virtual std::optional<SelectedMacro> Selected() const = 0;
};

}  // namespace tarvik::assign
