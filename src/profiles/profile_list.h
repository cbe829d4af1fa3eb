// The profile dialog without widgets: one row per profile file, the first three standing for
// the keyboard's on-board profiles, at most one row checked (the profile to activate), and the
// commands that add, remove and apply rows.
//
// Only rows 0..2 can carry the check mark: a row from position 3 on (an added file) has no
// on-board profile, so Apply can never select a profile number the keyboard does not have.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/app_settings.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"

namespace tarvik::profiles {

struct ProfileRow {
  QString path;  // the file the row stands for

  // The file's name without folder and extension.
  QString Name() const;
  // Its folder, ending in '/'.
  QString Folder() const;
};

class ProfileList {
 public:
  struct Context {
    QString data_folder;  // no trailing '/'
    platform::Prompter* prompter = nullptr;
    platform::FileChooser* chooser = nullptr;
    const platform::AppSettings* settings = nullptr;  // the "PROFILES" values
    // Apply's requests, made in this order; the main window carries them out in that order,
    // the keyboard's on the keyboard worker (they return at once):
    // makes the profile (0..2) the keyboard's on-board profile;
    std::function<void(int profile)> select_profile;
    // the edit copy and the working file from the keyboard, clearing the modified state;
    std::function<void()> reload;
    // the scene button from the keyboard's profile, after the two above.
    std::function<void()> update_scene_button;
  };

  enum class AddOutcome {
    kCancelled,   // no file chosen
    kRefused,     // a name no file may have, or a file that exists (message shown)
    kNotWritten,  // the file could not be written (message shown), no row added
    kNotValid,    // an existing file that is no valid profile file (message shown), no row
    kAdded,
  };

  // Null members of the context are a programming error: the dialog checks them first.
  explicit ProfileList(Context context);

  // The rows as the dialog opens: the working file for each on-board profile, the keyboard's
  // profile (-1 when not known) checked, no unapplied changes.
  void Reset(int device_profile);

  const std::vector<ProfileRow>& rows() const { return rows_; }
  // The checked row, -1 when none.
  int checked() const { return checked_; }
  // Unapplied changes: Apply is offered exactly while this is set.
  bool modified() const { return modified_; }

  // Whether a row may carry the check mark: only the on-board profiles' rows.
  [[nodiscard]] static bool MayCheck(int row);
  // Checks the row and clears the others (-1: none). False, and nothing changes, when the row
  // may not be checked or does not exist. A change sets the modified flag.
  [[nodiscard]] bool SetChecked(int row);

  // Add: a new default profile file, named by the user in a save dialog that opens in the data
  // folder; refused when the name cannot be a file's or the file exists. The file gets the
  // extension tvk when it has another.
  [[nodiscard]] AddOutcome AddNew();
  // Load: an existing file chosen by the user, listed only when it passes the profile file
  // checks (else the message says why).
  [[nodiscard]] AddOutcome AddExisting();
  // Removes a row (not its file). False, and nothing changes, when there is no such row.
  [[nodiscard]] bool Remove(int row);

  // Writes the "PROFILES" values (PROFILEnn = the row's file, PROFILE00 = the row count),
  // selects the checked row's profile (none when no row is checked), reloads and updates the
  // scene button, and clears the modified flag. False when the values could not be saved:
  // then the message is shown and the modified flag stays set (the keyboard part still runs).
  [[nodiscard]] bool Apply();

  // A scene switch moved the keyboard to `profile`: its row is checked (none when it has no
  // row) and nothing is left unapplied.
  void MarkSwitched(int profile);
  // Cancel: the changes are dropped with the dialog.
  void Discard() { modified_ = false; }

 private:
  void Append(const QString& path);

  Context context_;
  std::vector<ProfileRow> rows_;
  int checked_ = -1;
  bool modified_ = false;
};

// Whether a profile file may have this name (without folder and extension): not empty, not "."
// or "..", no blank at either end, and none of the characters that a file name cannot hold on
// some system the files may travel to: / \ : * ? " < > |, NUL and the other control characters.
[[nodiscard]] bool IsAllowedProfileName(const QString& base_name);

}  // namespace tarvik::profiles
