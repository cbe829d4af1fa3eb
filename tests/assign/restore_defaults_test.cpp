// Restoring the default assignments clears the key buttons' and the bank's G buttons' records
// of one profile, and nothing else.
#include <gtest/gtest.h>

#include <mutex>

#include "assign/restore_defaults.h"
#include "keys/keyboard_picture.h"

namespace tarvik::assign {
namespace {

TEST(RestoreDefaults, ClearsTheButtonsRecordsOfOneProfileAndBank) {
  EditCopy edit;
  const KeyAssignment set{kKindText, 7, 0x40, 1, 2};
  {
    std::lock_guard lock(edit.mutex());
    for (int i = 0; i < kRecordCount; ++i) {
      edit.data().image.SetRecordAt(i, set);
      edit.data().texts.Set(i, u"t");
    }
  }
  ASSERT_TRUE(RestoreDefaultAssignments(edit, 1, /*g_bank_b=*/true));

  std::lock_guard lock(edit.mutex());
  const SettingsData& data = edit.data();
  std::vector<bool> cleared(kRecordsPerBlock, false);
  for (const keys::KeyButton& button : keys::kKeyButtons)
    cleared[keys::KeyIndexOf(button.code)] = true;
  for (int n = 0; n < keys::kGButtonCount; ++n)
    cleared[keys::GButtonRecord(n, true)] = true;
  for (int i = 0; i < kRecordCount; ++i) {
    const bool restored = i / kRecordsPerBlock == 1 && cleared[i % kRecordsPerBlock];
    SCOPED_TRACE(i);
    EXPECT_EQ(data.image.RecordAt(i), restored ? KeyAssignment{} : set);
    EXPECT_EQ(data.texts.has_text(i), !restored);
  }
  // Bank A's G1 record is not one of them.
  EXPECT_EQ(data.image.Record(1, keys::GButtonRecord(0, false)), set);
}

TEST(RestoreDefaults, RefusesAProfileThatIsNotOnTheKeyboard) {
  EditCopy edit;
  {
    std::lock_guard lock(edit.mutex());
    edit.data().image.SetRecord(0, 0x1E, {kKindDisabled});
  }
  for (const int profile : {-1, 3}) {
    EXPECT_FALSE(RestoreDefaultAssignments(edit, profile, false));
  }
  std::lock_guard lock(edit.mutex());
  EXPECT_EQ(edit.data().image.Record(0, 0x1E).kind, kKindDisabled);
}

}  // namespace
}  // namespace tarvik::assign
