// Back to the keyboard's own functions: the records of the key buttons and of the G buttons
// of the bank in force, in one profile.
#pragma once

#include "assign/settings_copy.h"

namespace tarvik::assign {

// Under the edit copy's lock, clears (all 16 bytes) the records of block `profile` (0..2)
// that belong to the 106 key buttons and to the nine G buttons of the bank in force, and
// releases their texts. The caller then shows the buttons' looks again and writes the
// keyboard. False, and nothing changed, for any other profile.
[[nodiscard]] bool RestoreDefaultAssignments(EditCopy& edit, int profile, bool g_bank_b);

}  // namespace tarvik::assign
