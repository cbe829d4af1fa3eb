/*
 * Moves the whole edit copy. ReloadFromKeyboard reads the keyboard into the working file and loads
 * that file. ImportProfile checks a chosen file, loads it, saves it as the working file and writes
 * it to the keyboard. ExportProfile saves the edit copy to a chosen file. Each loads into a
 * separate SettingsData and takes the edit copy's lock only to swap or save.
 */
#include "profiles/profile_commands.h"

#include <memory>

#include "platform/paths.h"
#include "profiles/profile_file.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

// The initial name handed to the file chooser for both Import and Export.
const QString kInitialName = QStringLiteral("*.tvk");

// A file read into a copy of its own first, so that a file that fails to load never
// replaces what the user has. Nullopt when it cannot be loaded.
std::unique_ptr<assign::SettingsData> LoadFresh(const QString& path) {
  auto data = std::make_unique<assign::SettingsData>();
  if (!LoadProfileFile(path, *data)) return nullptr;
  return data;
}

}  // namespace

bool ReloadFromKeyboard(bool keep_modified, assign::EditCopy& edit,
                        const std::optional<assign::KeyboardTarget>& keyboard,
                        DeviceProfile& device, const QString& working_file, AssignmentView& view) {
  // The working file's folder: every '/'-separated part except the last.
  const QString folder = working_file.section(QLatin1Char('/'), 0, -2);
  const bool have_folder = platform::EnsureDataFolder(folder);
  const int p = device.GetDeviceProfile();
  // Short-circuits: the keyboard is not read when the folder is missing, the profile is unknown or
  // no keyboard is attached.
  const bool read =
      have_folder && p >= 0 && keyboard && assign::ReadKeyboardToFile(working_file, *keyboard);
  std::unique_ptr<assign::SettingsData> loaded = read ? LoadFresh(working_file) : nullptr;
  {
    std::lock_guard lock(edit.mutex());
    assign::SettingsData& data = edit.data();
    if (loaded) {
      data = std::move(*loaded);
    } else {
      // Without a loaded file the edit copy becomes a default image, whatever it held before.
      data.Release();
      MakeDefaultImage(data.image);
    }
  }
  view.RefreshKeyButtons();
  // With keep_modified true, the modified state is left as it was.
  if (!keep_modified) view.ClearModified();
  return loaded != nullptr;
}

ImportOutcome ImportProfile(platform::FileChooser& chooser, platform::Prompter& prompter,
                            assign::EditCopy& edit, assign::DownloadCopy& download,
                            const std::optional<assign::KeyboardTarget>& keyboard,
                            const QString& working_file, AssignmentView& view) {
  const std::optional<QString> path = chooser.ChooseFileToOpen(kInitialName);
  if (!path) return ImportOutcome::kCancelled;
  std::unique_ptr<assign::SettingsData> loaded;
  // Only a file that passes CheckProfileFile is loaded. A failed check and a failed load both show
  // the same message.
  if (CheckProfileFile(*path, &prompter).result == kCheckValid) loaded = LoadFresh(*path);
  if (!loaded) {
    prompter.ShowMessage(text::Text("MAIN_PROMPT_INPORT"));
    return ImportOutcome::kInvalidFile;
  }
  int saved = 0;
  {
    std::lock_guard lock(edit.mutex());
    edit.data() = std::move(*loaded);
    // Saved while the lock is still held, so the working file matches the swapped-in data. A
    // result of 1 counts as saved below.
    saved = SaveWorkingFile(edit, working_file, false);
  }
  // No keyboard counts as not written.
  const bool written =
      keyboard &&
      assign::WriteKeyboard(edit, download, *keyboard, assign::kAllProfiles, prompter).ok();
  view.RefreshKeyButtons();
  if (!written) {
    view.SetModified();
    prompter.ShowMessage(text::Text("MAIN_WRITE_FAILED"));
    return ImportOutcome::kNotWritten;
  }
  // A working file that could not be rewritten no longer mirrors the keyboard: Apply saves it.
  if (saved == 1) {
    view.ClearModified();
  } else {
    view.SetModified();
  }
  return ImportOutcome::kImported;
}

ExportOutcome ExportProfile(platform::FileChooser& chooser, platform::Prompter& prompter,
                            assign::EditCopy& edit) {
  const std::optional<QString> path = chooser.ChooseFileToSave(kInitialName);
  if (!path) return ExportOutcome::kCancelled;
  bool saved = false;
  {
    std::lock_guard lock(edit.mutex());
    // Saved under the lock so the edit copy cannot change during the save.
    saved = SaveProfileFile(*path, edit.data());
  }
  if (!saved) {
    prompter.ShowMessage(text::TextWithPath("MAIN_EXPORT_FAILED", *path));
    return ExportOutcome::kFailed;
  }
  return ExportOutcome::kExported;
}

}  // namespace tarvik::profiles
