// The keyboard picture shows the assignments of a profile: each key and G button gets its
// assigned look when its record is set, and a tooltip that says what it is set to.
#pragma once

#include "app/main_buttons.h"
#include "assign/settings_copy.h"

namespace tarvik::app {

// Reads the records of on-board profile `profile` (0..2) under the edit copy's lock; the G
// buttons show the records of the bank in force. Any other profile changes nothing.
void RefreshKeyButtons(const MainButtons& buttons, assign::EditCopy& edit, int profile,
                       bool g_bank_b);

}  // namespace tarvik::app
