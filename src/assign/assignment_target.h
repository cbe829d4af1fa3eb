// Which assignment record a button of the keyboard picture edits.
#pragma once

#include <QString>
#include <optional>

namespace tarvik::assign {

// The G9 button; the main window's macro editing button opens the dialog as for it too, and
// any opening for this id edits macros only.
inline constexpr int kMacroEditingControlId = 1143;

struct AssignTarget {
  int control_id = 0;
  int profile = 0;          // the on-board profile, 0..2: its block holds the record
  int record = 0;           // the key index of a key button; 256 + n or 265 + n for G button n
  QString button_name;      // the key's name, or "G1".."G9"
  bool macro_only = false;  // only the macro page is offered
};

// The record that button `control_id` edits in block `profile`: a G button's record in the
// bank in force, or a key button's by its key index. Nothing for an id that is neither or a
// profile outside 0..2.
[[nodiscard]] std::optional<AssignTarget> FindAssignTarget(int control_id, int profile,
                                                           bool g_bank_b);

}  // namespace tarvik::assign
