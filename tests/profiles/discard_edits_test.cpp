// Dropping unsaved edits after a scene switch's No, against the simulated keyboard.
#include "profiles/discard_edits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "assign/key_table_codec.h"
#include "keys/key_codes.h"
#include "profiles/profile_file.h"
#include "support/sim_link.h"

namespace tarvik::profiles {
namespace {

using assign::KeyAssignment;
using keys::KeyIndexOf;

// Counts each callback, so the tests can check how often DiscardEdits refreshes the key buttons
// and clears or sets the modified mark.
class CountingView final : public AssignmentView {
 public:
  void RefreshKeyButtons() override { ++refreshed; }
  void ClearModified() override { ++cleared; }
  void SetModified() override { ++set; }
  int refreshed = 0;
  int cleared = 0;
  int set = 0;
};

const KeyAssignment kSaved{assign::kKindKey, 0, 0x01E};    // key B sends A: in the file
const KeyAssignment kUnsaved{assign::kKindKey, 0, 0x02C};  // key B sends Z: only edited
const int kKeyB = KeyIndexOf(0x030);

class DiscardEditsTest : public ::testing::Test {
 protected:
  // Writes a working file in which key B of profile 1 sends A, then gives the edit copy a
  // different key B (Z) and one macro, so each outcome shows which source won. A cache_ of 1 gives
  // a known keyboard profile, which the last test takes away.
  void SetUp() override {
    ASSERT_TRUE(link_.ready()) << link_.sim().error();
    working_ = QDir::home().filePath("Documents/Tarvik_Q7M/$Profile0");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(working_).path()));
    assign::SettingsData saved;
    MakeDefaultImage(saved.image);
    saved.image.SetRecord(1, kKeyB, kSaved);
    ASSERT_TRUE(SaveProfileFile(working_, saved));
    MakeDefaultImage(edit_.data().image);
    edit_.data().image.SetRecord(1, kKeyB, kUnsaved);
    edit_.data().macros.resize(1);
    cache_.store(1);
  }

  std::optional<assign::KeyboardTarget> Target() {
    return assign::KeyboardTarget{link_.commands(), 8192, assign::kCompiledDefaultLayout};
  }
  KeyAssignment EditedKeyB() {
    // The edit copy is read under its own mutex, as DiscardEdits changes it.
    std::lock_guard lock(edit_.mutex());
    return edit_.data().image.Record(1, kKeyB);
  }

  testing::SimLink link_;
  std::atomic<int> cache_{-1};
  DeviceProfile device_{link_.commands(), cache_};
  assign::EditCopy edit_;
  CountingView view_;
  QString working_;
};

// With a valid working file, the edit copy takes the file's contents, including its empty macro
// list, and no command goes to the keyboard.
TEST_F(DiscardEditsTest, TheEditCopyIsLoadedAgainFromTheWorkingFile) {
  EXPECT_EQ(DiscardEdits(edit_, Target(), device_, working_, view_),
            DiscardOutcome::kFromWorkingFile);
  EXPECT_EQ(EditedKeyB(), kSaved);
  EXPECT_TRUE(edit_.data().macros.empty());
  EXPECT_EQ(view_.cleared, 1);
  EXPECT_EQ(view_.refreshed, 1);
  EXPECT_TRUE(link_.CommandsSent().empty());
}

TEST_F(DiscardEditsTest, ABrokenWorkingFileIsReplacedByWhatTheKeyboardHolds) {
  {
    // ReadWrite without Truncate overwrites only the first two bytes, so the file keeps its length
    // but fails the check.
    QFile file(working_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("XX");
  }
  EXPECT_EQ(DiscardEdits(edit_, Target(), device_, working_, view_), DiscardOutcome::kFromKeyboard);
  // The simulated keyboard holds its default layout: key B sends B.
  EXPECT_NE(EditedKeyB(), kUnsaved);
  EXPECT_NE(EditedKeyB(), kSaved);
  // The working file is rewritten from what the keyboard holds and passes the check again.
  EXPECT_EQ(CheckProfileFile(working_, nullptr).result, kCheckValid);
  EXPECT_GE(view_.cleared, 1);
}

TEST_F(DiscardEditsTest, WithTheProfileUnknownTheEditCopyStays) {
  // With cache_ at -1 and the keyboard unplugged there is no profile to read from. The unsaved key
  // B stays and no refresh happens, yet the modified mark is still cleared once.
  cache_.store(-1);
  ASSERT_EQ(link_.sim().Control("unplug").rfind("ok", 0), 0u);
  EXPECT_EQ(DiscardEdits(edit_, Target(), device_, working_, view_),
            DiscardOutcome::kProfileUnknown);
  EXPECT_EQ(EditedKeyB(), kUnsaved);
  EXPECT_EQ(view_.cleared, 1);
  EXPECT_EQ(view_.refreshed, 0);
}

}  // namespace
}  // namespace tarvik::profiles
