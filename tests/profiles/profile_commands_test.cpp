// Re-reading the edit copy from the keyboard, Import and Export, against a simulated keyboard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <deque>

#include "assign/key_table_codec.h"
#include "device/device_result.h"
#include "keys/key_codes.h"
#include "profiles/profile_commands.h"
#include "profiles/profile_file.h"
#include "support/recording_prompter.h"
#include "support/sim_link.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

using assign::KeyAssignment;
using keys::KeyIndexOf;
using testing::RecordingPrompter;
using testing::SimLink;

// Hands out queued file names one per call, for open and save alike, so a test scripts both kinds
// of answer from one queue.
class ScriptedChooser final : public platform::FileChooser {
 public:
  std::optional<QString> ChooseFileToOpen(const QString&) override { return Next(); }
  std::optional<QString> ChooseFileToSave(const QString&) override { return Next(); }
  // An empty answer, or none left, cancels.
  std::deque<QString> answers;

 private:
  // Returns nullopt when the queue is empty or when the front answer is empty; in the second case
  // the front is still dropped, so an empty answer uses up its place.
  std::optional<QString> Next() {
    if (answers.empty()) return std::nullopt;
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
};

// Tracks the modified mark itself as well as counting calls, so a test can see Import leave it
// set.
class RecordingView final : public AssignmentView {
 public:
  void RefreshKeyButtons() override { ++refreshed; }
  void ClearModified() override {
    ++cleared;
    modified = false;
  }
  void SetModified() override { modified = true; }
  int refreshed = 0;
  int cleared = 0;
  bool modified = false;
};

class ProfileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link_.ready()) << link_.sim().error();
    working_ = QDir::home().filePath("Documents/Tarvik_Q7M/$Profile0");
  }

  // Each call builds a new KeyboardTarget over the simulated link, with the compiled default
  // layout.
  std::optional<assign::KeyboardTarget> Target() {
    return assign::KeyboardTarget{link_.commands(), 8192, assign::kCompiledDefaultLayout};
  }

  // A valid file in which key B of profile 1 sends A.
  QString SampleFile() {
    assign::SettingsData data;
    MakeDefaultImage(data.image);
    data.image.SetRecord(1, KeyIndexOf(0x030), {assign::kKindKey, 0, 0x01E});
    // Saved outside the data folder, as a user's own file to import.
    const QString path = QDir::home().filePath("sample.tvk");
    EXPECT_TRUE(SaveProfileFile(path, data));
    return path;
  }

  SimLink link_;
  std::atomic<int> cache_{-1};
  DeviceProfile device_{link_.commands(), cache_};
  assign::EditCopy edit_;
  assign::DownloadCopy download_;
  RecordingView view_;
  RecordingPrompter prompter_;
  ScriptedChooser chooser_;
  QString working_;
};

TEST_F(ProfileCommandsTest, ReloadReadsTheKeyboardThroughTheWorkingFile) {
  // Each slot takes three bytes, so slot 8 starts at byte 24; zeroing those three disables that
  // key in profile 2 only.
  assign::KeyTableBytes bytes = assign::kCompiledDefaultLayout;
  bytes[3 * 8] = 0;  // slot 8 (the key of 02 02 29: Esc) does nothing in profile 2
  bytes[3 * 8 + 1] = 0;
  bytes[3 * 8 + 2] = 0;
  ASSERT_EQ(link_.commands().WriteKeyTable(bytes, 2), device::kOk);

  // With false, the keyboard's contents go through a newly written working file into the edit
  // copy, and the modified mark is cleared.
  EXPECT_TRUE(ReloadFromKeyboard(false, edit_, Target(), device_, working_, view_));
  EXPECT_TRUE(QFile::exists(working_));
  EXPECT_EQ(edit_.data().image.Record(2, KeyIndexOf(0x001)), KeyAssignment{assign::kKindDisabled});
  EXPECT_EQ(view_.refreshed, 1);
  EXPECT_EQ(view_.cleared, 1);

  // With true, the edit copy is read again but the modified mark is left alone, so cleared stays
  // at 1.
  EXPECT_TRUE(ReloadFromKeyboard(true, edit_, Target(), device_, working_, view_));
  EXPECT_EQ(view_.cleared, 1) << "keep modified state";
}

TEST_F(ProfileCommandsTest, ReloadWithoutAKeyboardGivesADefaultImage) {
  // Non-default contents in the edit copy make the reset to a default image visible.
  edit_.data().image.SetRecord(0, 5, {assign::kKindDisabled});
  edit_.data().macros.resize(2);
  ASSERT_EQ(link_.sim().Control("unplug").rfind("ok", 0), 0u);
  // A reload that cannot reach the keyboard returns false and still replaces the edit copy with a
  // default image and no macros.
  EXPECT_FALSE(ReloadFromKeyboard(false, edit_, Target(), device_, working_, view_));
  assign::SettingsImage fresh;
  MakeDefaultImage(fresh);
  EXPECT_TRUE(std::ranges::equal(edit_.data().image.bytes(), fresh.bytes()));
  EXPECT_TRUE(edit_.data().macros.empty());
}

TEST_F(ProfileCommandsTest, ImportOfAValidFileLoadsSavesAndWritesAllProfiles) {
  // Import rewrites the working file only when it exists, so one is made first.
  QDir().mkpath(QFileInfo(working_).path());
  ASSERT_TRUE(WriteDefaultProfileFile(working_));
  chooser_.answers = {SampleFile()};
  EXPECT_EQ(ImportProfile(chooser_, prompter_, edit_, download_, Target(), working_, view_),
            ImportOutcome::kImported);
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(edit_.data().image.Record(1, KeyIndexOf(0x030)),
            (KeyAssignment{assign::kKindKey, 0, 0x01E}));
  assign::SettingsData working;
  ASSERT_TRUE(LoadProfileFile(working_, working));
  EXPECT_EQ(working.image.Record(1, KeyIndexOf(0x030)).value, 0x01Eu);
  // The keyboard's profile 1 table no longer matches the default layout, so Import wrote the
  // keyboard as well as the files.
  EXPECT_NE(link_.sim().Dump("keytable1"), link_.sim().Dump("layout"));
  EXPECT_EQ(view_.cleared, 1);
}

TEST_F(ProfileCommandsTest, ImportOfAnInvalidFileChangesNothingAndSaysSoTwice) {
  const QString path = SampleFile();
  // ReadWrite keeps the file's length; only its first two bytes are spoiled.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(0);
  file.write("XX", 2);
  file.close();
  // A marked record in the edit copy shows that a refused import leaves the copy as it was.
  edit_.data().image.SetRecord(0, 5, {assign::kKindDisabled});
  chooser_.answers = {path};
  EXPECT_EQ(ImportProfile(chooser_, prompter_, edit_, download_, Target(), working_, view_),
            ImportOutcome::kInvalidFile);
  // The first message names the refused file by its path; the second is the import prompt.
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_TRUE(prompter_.messages[0].endsWith(path));
  EXPECT_EQ(prompter_.messages[1], text::Text("MAIN_PROMPT_INPORT"));
  EXPECT_EQ(edit_.data().image.Record(0, 5), KeyAssignment{assign::kKindDisabled});
  EXPECT_TRUE(link_.CommandsSent().empty());
  EXPECT_EQ(view_.cleared, 0);

  // Cancelled: nothing at all.
  prompter_.messages.clear();
  // The queue is now empty, so the chooser cancels and nothing is said.
  EXPECT_EQ(ImportProfile(chooser_, prompter_, edit_, download_, Target(), working_, view_),
            ImportOutcome::kCancelled);
  EXPECT_TRUE(prompter_.messages.empty());
}

// A file the keyboard cannot take (here: more macro bytes than its memory holds) is loaded,
// but the user is told the keyboard was not written and Apply stays offered.
TEST_F(ProfileCommandsTest, ImportThatDoesNotReachTheKeyboardKeepsApplyOffered) {
  // Five macros of 1500 actions each, more macro bytes than the keyboard's memory holds.
  assign::SettingsData data;
  MakeDefaultImage(data.image);
  macros::MacroRecord macro;
  macro.name = u"Long";
  macro.actions.assign(1500, {10, 0x01E, macros::Direction::kPress});
  for (uint16_t id = 1; id <= 5; ++id) {
    macro.id = id;
    data.macros.push_back(macro);
  }
  const QString path = QDir::home().filePath("big.tvk");
  ASSERT_TRUE(SaveProfileFile(path, data));
  chooser_.answers = {path};
  EXPECT_EQ(ImportProfile(chooser_, prompter_, edit_, download_, Target(), working_, view_),
            ImportOutcome::kNotWritten);
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0], text::Text("EXTRA_MACRO_TOO_LONG"));
  EXPECT_EQ(prompter_.messages[1], text::Text("MAIN_WRITE_FAILED"));
  // The file is still loaded into the edit copy, which stays marked modified. No command reached
  // the keyboard, so the size was refused before anything was sent.
  EXPECT_EQ(edit_.data().macros.size(), 5u);
  EXPECT_TRUE(view_.modified);
  EXPECT_EQ(view_.cleared, 0);
  EXPECT_TRUE(link_.CommandsSent().empty());
}

TEST_F(ProfileCommandsTest, ExportWritesTheEditCopyAsItIs) {
  // A stop-macro record in profile 2, slot 7, that only the edit copy holds.
  edit_.data().image.SetRecord(2, 7, {assign::kKindStopMacro});
  const QString path = QDir::home().filePath("exported.tvk");
  chooser_.answers = {path};
  EXPECT_EQ(ExportProfile(chooser_, prompter_, edit_), ExportOutcome::kExported);
  assign::SettingsData back;
  ASSERT_TRUE(LoadProfileFile(path, back));
  EXPECT_EQ(back.image.Record(2, 7), KeyAssignment{assign::kKindStopMacro});

  // A file that cannot be written is not reported as exported.
  const QString nowhere = QDir::home().filePath("no/such/folder/exported.tvk");
  chooser_.answers = {nowhere};
  EXPECT_EQ(ExportProfile(chooser_, prompter_, edit_), ExportOutcome::kFailed);
  // The first export said nothing, so this is the only message, and it names the failed path.
  EXPECT_EQ(prompter_.messages,
            std::vector<QString>{text::TextWithPath("MAIN_EXPORT_FAILED", nowhere)});
}

}  // namespace
}  // namespace tarvik::profiles
