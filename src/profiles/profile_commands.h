// The operations that move the whole edit copy: re-reading it from the keyboard after an
// attach, and the Import and Export commands of the main menu.
#pragma once

#include <QString>
#include <optional>

#include "assign/keyboard_transfer.h"
#include "assign/settings_copy.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "profiles/device_profile.h"

namespace tarvik::profiles {

// The main window's side of these operations.
class AssignmentView {
 public:
  virtual ~AssignmentView() = default;
  // Redraws the key buttons' looks from the current profile's records.
  virtual void RefreshKeyButtons() = 0;
  // Clears the main window's modified state (Apply no longer needed).
  virtual void ClearModified() = 0;
};

// Replaces the edit copy with what the keyboard holds, through the working file; a default
// image when the keyboard's profile is unknown or the read fails. The keyboard is read before
// the edit copy's lock is taken. Returns 1.
int ReloadFromKeyboard(bool keep_modified, assign::EditCopy& edit,
                       const std::optional<assign::KeyboardTarget>& keyboard, DeviceProfile& device,
                       const QString& working_file, AssignmentView& view);

// Import: a file chosen by the user is checked, loaded into the edit copy, saved as the
// working file (when that exists) and written to the keyboard for all three profiles.
// An invalid file changes nothing and says so.
void ImportProfile(platform::FileChooser& chooser, platform::Prompter& prompter,
                   assign::EditCopy& edit, assign::DownloadCopy& download,
                   const std::optional<assign::KeyboardTarget>& keyboard,
                   const QString& working_file, AssignmentView& view);

// Export: the edit copy, as it is, to a file chosen by the user. Nothing is shown.
void ExportProfile(platform::FileChooser& chooser, assign::EditCopy& edit);

}  // namespace tarvik::profiles
