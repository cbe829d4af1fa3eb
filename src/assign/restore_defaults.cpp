#include "assign/restore_defaults.h"

#include <mutex>

#include "keys/keyboard_picture.h"

namespace tarvik::assign {
namespace {

void ClearRecord(SettingsData& data, int profile, int record) {
  data.image.SetRecord(profile, record, {});
  // A cleared record has no text; leaving one would count in the text total for nothing.
  data.texts.Release(profile * kRecordsPerBlock + record);
}

}  // namespace

bool RestoreDefaultAssignments(EditCopy& edit, int profile, bool g_bank_b) {
  if (profile < 0 || profile > 2) return false;
  std::lock_guard lock(edit.mutex());
  SettingsData& data = edit.data();
  for (const keys::KeyButton& button : keys::kKeyButtons)
    ClearRecord(data, profile, keys::KeyIndexOf(button.code));
  for (int n = 0; n < keys::kGButtonCount; ++n)
    ClearRecord(data, profile, keys::GButtonRecord(n, g_bank_b));
  return true;
}

}  // namespace tarvik::assign
