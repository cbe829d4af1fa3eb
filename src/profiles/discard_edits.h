// The No of a scene switch's save question: the unsaved edits are dropped and the edit copy
// holds again what the keyboard holds, as the working file mirrors it. Runs on the keyboard
// worker: it may read the keyboard.
#pragma once

#include <QString>
#include <optional>

#include "assign/keyboard_transfer.h"
#include "assign/settings_copy.h"
#include "profiles/device_profile.h"
#include "profiles/profile_commands.h"

namespace tarvik::profiles {

enum class DiscardOutcome {
  kProfileUnknown,  // no keyboard profile known: the edit copy is left as it is
  kFromWorkingFile,
  // The working file could not be loaded: the edit copy (and the working file) were read from
  // the keyboard again, or became a default image when that failed.
  kFromKeyboard,
  kDefaultImage,
};

// Clears the modified state, then, when the keyboard's profile is known, loads the edit copy
// again from the working file. A working file that cannot be loaded never leaves the edit copy
// half loaded: the keyboard is read instead (ReloadFromKeyboard).
[[nodiscard]] DiscardOutcome DiscardEdits(assign::EditCopy& edit,
                                          const std::optional<assign::KeyboardTarget>& keyboard,
                                          DeviceProfile& device, const QString& working_file,
                                          AssignmentView& view);

}  // namespace tarvik::profiles
