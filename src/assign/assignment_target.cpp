/*
 * Maps a keyboard-picture control id and an on-board profile to the assignment record that control
 * edits. G buttons are matched first, by their position in the G-button id table and the bank in
 * force; any other id must name a key button, whose record is its key's index. A profile outside
 * 0..2 or an id in neither table gives nothing, and the macro-only flag is set from the id on
 * either path.
 */
#include "assign/assignment_target.h"

#include <algorithm>

#include "keys/keyboard_picture.h"

namespace tarvik::assign {

std::optional<AssignTarget> FindAssignTarget(int control_id, int profile, bool g_bank_b) {
  if (profile < 0 || profile > 2) return std::nullopt;
  const bool macro_only = control_id == kMacroEditingControlId;
  const auto& g_ids = keys::kGButtonControlIds;
  // The G table is searched before the key-button lookup, so an id found here never reaches it.
  if (const auto g = std::find(g_ids.begin(), g_ids.end(), control_id); g != g_ids.end()) {
    // Zero-based position: the third id in the table gives n = 2, the record GButtonRecord(2,
    // bank) and the name "G3".
    const int n = static_cast<int>(g - g_ids.begin());
    return AssignTarget{control_id, profile, keys::GButtonRecord(n, g_bank_b),
                        QStringLiteral("G%1").arg(n + 1), macro_only};
  }
  const keys::ButtonIndex button = keys::ButtonIndexOfControl(control_id);
  // A negative index means the id is no key button.
  if (button < 0) return std::nullopt;
  const keys::KeyCode code = keys::kKeyButtons[static_cast<std::size_t>(button)].code;
  return AssignTarget{control_id, profile, keys::KeyIndexOf(code), keys::KeyName(code), macro_only};
}

}  // namespace tarvik::assign
