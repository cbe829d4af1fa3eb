// The operations that move the whole edit copy: re-reading it from the keyboard after an
// attach, and the Import and Export commands of the main menu.
//
// None of them holds the edit copy's lock while it talks to the keyboard, asks the user or
// calls the view: the lock is taken only to swap in what was read or to pack what is saved.
#pragma once

#include <QString>
#include <optional>

#include "assign/keyboard_transfer.h"
#include "assign/settings_copy.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "profiles/device_profile.h"

namespace tarvik::profiles {

// The main window's side of these operations. Called without the edit copy's lock held.
class AssignmentView {
 public:
  virtual ~AssignmentView() = default;
  // Redraws the key buttons' looks from the current profile's records.
  virtual void RefreshKeyButtons() = 0;
  // Clears the main window's modified state (Apply no longer needed).
  virtual void ClearModified() = 0;
  // Sets it: the edit copy holds what the keyboard does not (Apply is offered).
  virtual void SetModified() = 0;
};

// Replaces the edit copy with what the keyboard holds, through the working file; a default
// image when the keyboard's profile is unknown or the read fails. The keyboard is read before
// the edit copy's lock is taken. True when the edit copy now holds what the keyboard holds,
// false when it fell back to a default image.
[[nodiscard]] bool ReloadFromKeyboard(bool keep_modified, assign::EditCopy& edit,
                                      const std::optional<assign::KeyboardTarget>& keyboard,
                                      DeviceProfile& device, const QString& working_file,
                                      AssignmentView& view);

enum class ImportOutcome {
  kCancelled,    // no file chosen
  kInvalidFile,  // the file failed its checks: nothing changed (MAIN_PROMPT_INPORT shown)
  kNotWritten,   // the edit copy holds the file, but the keyboard does not (MAIN_WRITE_FAILED
                 // shown; the modified state is set so that Apply is offered)
  kImported,     // edit copy, working file and keyboard hold the file
};

// Import: a file chosen by the user is checked, loaded into the edit copy, saved as the
// working file (when that exists) and written to the keyboard for all three profiles. The
// modified state is cleared only when both the working file and the keyboard were written.
[[nodiscard]] ImportOutcome ImportProfile(platform::FileChooser& chooser,
                                          platform::Prompter& prompter, assign::EditCopy& edit,
                                          assign::DownloadCopy& download,
                                          const std::optional<assign::KeyboardTarget>& keyboard,
                                          const QString& working_file, AssignmentView& view);

enum class ExportOutcome {
  kCancelled,
  kFailed,  // the file could not be written (MAIN_EXPORT_FAILED shown)
  kExported,
};

// Export: the edit copy, as it is, to a file chosen by the user. The modified state is not
// changed.
[[nodiscard]] ExportOutcome ExportProfile(platform::FileChooser& chooser,
                                          platform::Prompter& prompter, assign::EditCopy& edit);

}  // namespace tarvik::profiles
