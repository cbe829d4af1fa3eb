#include "profiles/profile_commands.h"

#include "platform/paths.h"
#include "profiles/profile_file.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {
const QString kInitialName = QStringLiteral("*.tvk");
}

int ReloadFromKeyboard(bool keep_modified, assign::EditCopy& edit,
                       const std::optional<assign::KeyboardTarget>& keyboard, DeviceProfile& device,
                       const QString& working_file, AssignmentView& view) {
  const QString folder = working_file.section(QLatin1Char('/'), 0, -2);
  platform::EnsureDataFolder(folder);
  const int p = device.GetDeviceProfile();
  const bool read = p >= 0 && keyboard && assign::ReadKeyboardToFile(working_file, *keyboard);
  {
    std::lock_guard lock(edit.mutex());
    assign::SettingsData& data = edit.data();
    if (!read || !LoadProfileFile(working_file, data)) {
      data.Release();
      MakeDefaultImage(data.image);
    }
    view.RefreshKeyButtons();
  }
  if (!keep_modified) view.ClearModified();
  return 1;
}

void ImportProfile(platform::FileChooser& chooser, platform::Prompter& prompter,
                   assign::EditCopy& edit, assign::DownloadCopy& download,
                   const std::optional<assign::KeyboardTarget>& keyboard,
                   const QString& working_file, AssignmentView& view) {
  const std::optional<QString> path = chooser.ChooseFileToOpen(kInitialName);
  if (!path) return;
  if (CheckProfileFile(*path, &prompter).result <= 0) {
    prompter.ShowMessage(text::Text("MAIN_PROMPT_INPORT"));
    return;
  }
  {
    std::lock_guard lock(edit.mutex());
    LoadProfileFile(*path, edit.data());
    SaveWorkingFile(edit, working_file, false);
    if (keyboard) assign::WriteKeyboard(edit, download, *keyboard, assign::kAllProfiles, prompter);
    view.RefreshKeyButtons();
  }
  view.ClearModified();
}

void ExportProfile(platform::FileChooser& chooser, assign::EditCopy& edit) {
  const std::optional<QString> path = chooser.ChooseFileToSave(kInitialName);
  if (!path) return;
  std::lock_guard lock(edit.mutex());
  SaveProfileFile(*path, edit.data());
}

}  // namespace tarvik::profiles
