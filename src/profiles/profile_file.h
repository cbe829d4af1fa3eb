// Profile files (extension tvk) and the working file "$Profile0" in the data folder:
//   0        32 832      the settings image (profile header, image descriptor, 4 blocks)
//   32 832   n x 16 512  the macro records, in list order
//   then     T           the text area: NUL-terminated UTF-16 texts of the records of kinds
//                        3 and 6, each at an even offset named by its record's value
// Files are untrusted: a file is accepted only when every part its header names lies inside
// the file and every text offset inside the text area. Files are written atomically (a
// temporary file renamed over the target), so a crash or a full disk never leaves half a file.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "assign/settings_copy.h"
#include "platform/prompter.h"

namespace tarvik::profiles {

enum CheckResult : int {
  kCheckValid = 1,
  kCheckInvalid = 0,  // missing, too short or invalid
  kCheckCannotOpen = -2,
  kCheckOutOfMemory = -3,
};

struct CheckOutcome {
  int result;
  std::string failing_check;  // the check of the file's contents that failed; empty when valid
                              // or when the file could not be had (no message is due then)
  std::string reason;         // for people: why the file is not valid, whatever the cause;
                              // empty when valid
};

// The checks on a file's bytes. Files too short to hold an image give kCheckInvalid with no
// failing check (no message is shown for them).
[[nodiscard]] CheckOutcome CheckProfileBytes(std::span<const uint8_t> file);

// CheckProfileFile: 1 valid; 0 missing, too short or invalid; -2 cannot be opened. When a
// check fails, the PROFILE_FORMAT_ERROR message naming the path is shown.
[[nodiscard]] CheckOutcome CheckProfileFile(const QString& path, platform::Prompter* prompter);

// A default image: header for no macros and no texts with flag, the image descriptor, all
// records zero but the G button records of block 0.
void MakeDefaultImage(assign::SettingsImage& image, uint8_t flag = 0);

// Writes a default image (32 832 bytes) to path. False when it cannot be written; *error (when
// given) then says why.
[[nodiscard]] bool WriteDefaultProfileFile(const QString& path, std::string* error = nullptr);

// A default image with the given flag: with keep, it becomes `edit`'s image (macros and
// texts are left as they are); without, it is written to path. 1 success, 0 failure.
[[nodiscard]] int NewSettingsImage(const QString& path, uint8_t flag, bool keep,
                                   assign::SettingsData* edit);

// Reads the file at path into `data`. The file must pass CheckProfileBytes; otherwise, or
// when it cannot be read, `data` becomes a default image with no macros and no texts and the
// result is false.
[[nodiscard]] bool LoadProfileFile(const QString& path, assign::SettingsData& data);
// The same, from a file's bytes.
[[nodiscard]] bool LoadProfileBytes(std::span<const uint8_t> file, assign::SettingsData& data);

// Packs the texts into `data`'s image (header stamped for its macros and texts, flag 0) and
// writes the whole file atomically. False when it could not be written.
[[nodiscard]] bool SaveProfileFile(const QString& path, assign::SettingsData& data);

// The same, to the working file, but only when that file exists already; takes the edit
// copy's lock itself when asked. 1 written, 0 not.
[[nodiscard]] int SaveWorkingFile(assign::EditCopy& edit, const QString& working_file,
                                  bool take_lock);

// Writes image, macros and text area as one file, atomically. Only a regular file (or
// nothing) at path is replaced: a folder, device or pipe there is refused and left alone.
// False when it cannot be written; *error (when given) then says why.
[[nodiscard]] bool WriteProfileFileBytes(const QString& path, const assign::SettingsImage& image,
                                         const macros::MacroList& macros,
                                         std::span<const uint8_t> text_area,
                                         std::string* error = nullptr);

}  // namespace tarvik::profiles
