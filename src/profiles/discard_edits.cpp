/*
 * Drops unsaved edits. The edit copy is reloaded from the working file, and when that fails, from
 * the keyboard; if the keyboard read also fails, a default image is used.
 */
#include "profiles/discard_edits.h"

#include <memory>
#include <mutex>

#include "profiles/profile_file.h"

namespace tarvik::profiles {

DiscardOutcome DiscardEdits(assign::EditCopy& edit,
                            const std::optional<assign::KeyboardTarget>& keyboard,
                            DeviceProfile& device, const QString& working_file,
                            AssignmentView& view) {
  view.ClearModified();
  // The modified state is cleared even when the profile is unknown and nothing is reloaded.
  if (device.GetDeviceProfile() < 0) return DiscardOutcome::kProfileUnknown;
  // Loaded into a copy of its own, so a file that fails halfway replaces nothing.
  auto loaded = std::make_unique<assign::SettingsData>();
  if (LoadProfileFile(working_file, *loaded)) {
    {
      // The lock covers only the swap; RefreshKeyButtons runs after it is released.
      std::lock_guard lock(edit.mutex());
      edit.data() = std::move(*loaded);
    }
    view.RefreshKeyButtons();
    return DiscardOutcome::kFromWorkingFile;
  }
  // keep_modified is false, so the modified state is cleared again after the keyboard reload.
  return ReloadFromKeyboard(false, edit, keyboard, device, working_file, view)
             ? DiscardOutcome::kFromKeyboard
             : DiscardOutcome::kDefaultImage;
}

}  // namespace tarvik::profiles
