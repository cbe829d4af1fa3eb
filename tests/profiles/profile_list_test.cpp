// The profile dialog's model over real files in a data folder of its own and real settings.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "profile_list_fixture.h"
#include "profiles/profile_file.h"

namespace tarvik::profiles::testing {
namespace {

using namespace Qt::StringLiterals;
using Outcome = ProfileList::AddOutcome;
using Requests = std::vector<std::string>;

// Every test here starts from a list reset with profile 1 as the keyboard's own, so it begins with
// three working-file rows, row 1 checked and nothing modified.
class ProfileListTest : public ProfileListFixture {
 protected:
  void SetUp() override {
    ProfileListFixture::SetUp();
    // The list is built from ListContext when the object is constructed, before SetUp runs; Reset
    // therefore comes after the fixture has reset the language texts and checked the temporary
    // folder.
    list_.Reset(1);
  }

  // Hidden entries are included, so a dot-file or temporary left behind by a refused add would
  // also change the before-and-after comparison.
  QStringList DataFolderFiles() const {
    return QDir(data_folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // ListContext captures this, and its three callbacks append to requests_; requests_ is declared
  // in the fixture base, so it already exists when list_ is constructed here.
  ProfileList list_{ListContext()};
};

TEST_F(ProfileListTest, OpensWithTheWorkingFileForEachProfileAndTheKeyboardsProfileChecked) {
  ASSERT_EQ(list_.rows().size(), 3u);
  for (const ProfileRow& row : list_.rows()) {
    EXPECT_EQ(row.path, WorkingFile());
    EXPECT_EQ(row.Name(), u"$Profile0");
    EXPECT_EQ(row.Folder(), data_folder_ + u'/');
  }
  EXPECT_EQ(list_.checked(), 1);
  EXPECT_FALSE(list_.modified());

  // Rows 0 to 2 stand for the three profiles; Reset with any number outside that range (-1, 3 or
  // 255) leaves no row checked.
  for (const int unknown : {-1, 3, 255}) {
    list_.Reset(unknown);
    EXPECT_EQ(list_.checked(), -1) << unknown;
  }
}

TEST_F(ProfileListTest, AddWritesADefaultProfileAndApplyRecordsTheList) {
  // The answer has no extension; the added file is Work.tvk, so AddNew supplies the ".tvk" itself.
  chooser_.answers = {DataFile(QStringLiteral("Work"))};
  ASSERT_EQ(list_.AddNew(), Outcome::kAdded);
  // The save dialog opened in the data folder on the suggested name, without the separator
  // the language text begins with.
  EXPECT_EQ(chooser_.offered, std::vector<QString>{DataFile(u"The new contextual  mode"_s)});

  const QString work = DataFile(QStringLiteral("Work.tvk"));
  // The written file must have the default profile file's full size and pass CheckProfileFile, so
  // AddNew writes a complete default image and not an empty file.
  EXPECT_EQ(QFileInfo(work).size(), 32832);
  EXPECT_EQ(CheckProfileFile(work, nullptr).result, kCheckValid);
  ASSERT_EQ(list_.rows().size(), 4u);
  EXPECT_EQ(list_.rows()[3].Name(), u"Work");
  EXPECT_TRUE(list_.modified());

  // Checking row 2 is why the first request after Apply is "select 2".
  ASSERT_TRUE(list_.SetChecked(2));
  EXPECT_TRUE(list_.Apply());
  // Apply stores the row count under key 0 and the path of row n-1 under key n: four rows give
  // "4", and key 4 holds the new Work.tvk.
  EXPECT_EQ(Setting(0), u"4");
  EXPECT_EQ(Setting(1), WorkingFile());
  EXPECT_EQ(Setting(3), WorkingFile());
  EXPECT_EQ(Setting(4), work);
  EXPECT_EQ(requests_, (Requests{"select 2", "reload", "scene button"}));
  EXPECT_FALSE(list_.modified());
  EXPECT_TRUE(prompter_.messages.empty());
}

// Each name is refused before anything is written: exactly one message each, an unchanged folder
// listing, no new row and no modified flag. The names cover reserved characters, a leading or
// trailing space, the empty name, "." and "..", a tab and an embedded NUL.
TEST_F(ProfileListTest, AddRefusesNamesNoFileMayHaveAndTouchesNothing) {
  const QString kNames[] = {
      u"a:b"_s,    u"a*b"_s,     u"a?b"_s,
      u"a\"b"_s,   u"a<b"_s,     u"a>b"_s,
      u"a|b"_s,    u"a\\b"_s,    u" lead"_s,
      u"trail "_s, u""_s,        u"."_s,
      u".."_s,     u"tab\tin"_s, QStringLiteral("nul") + QChar(0) + QStringLiteral("x"),
  };
  (void)platform::EnsureDataFolder(data_folder_);
  // The folder is created first so the listing taken here compares an existing folder with itself.
  const QStringList before = DataFolderFiles();
  for (const QString& name : kNames) {
    SCOPED_TRACE(name.toStdString());
    prompter_.messages.clear();
    chooser_.answers = {DataFile(name + u".tvk"_s)};
    EXPECT_EQ(list_.AddNew(), Outcome::kRefused);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_TRUE(prompter_.messages[0].startsWith(u"A profile file cannot be named"));
  }
  EXPECT_EQ(DataFolderFiles(), before);
  EXPECT_EQ(list_.rows().size(), 3u);
  EXPECT_FALSE(list_.modified());
}

// Two refusals. The first names an existing regular file. The second, "Gone", becomes Gone.tvk,
// which is a dangling symbolic link; the add must not write through it, so the link's target
// "nowhere" must still not exist afterwards.
TEST_F(ProfileListTest, AddNeverReplacesAFile) {
  (void)platform::EnsureDataFolder(data_folder_);
  const QString mine = DataFile(QStringLiteral("Mine.tvk"));
  {
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my own profile");
  }
  const QString dangling = DataFile(QStringLiteral("Gone.tvk"));
  ASSERT_TRUE(QFile::link(DataFile(QStringLiteral("nowhere")), dangling));

  // Only the first message's text is checked word for word; the second is only counted.
  chooser_.answers = {mine, DataFile(QStringLiteral("Gone"))};
  EXPECT_EQ(list_.AddNew(), Outcome::kRefused);
  EXPECT_EQ(list_.AddNew(), Outcome::kRefused);
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0], u"This file exists already: "_s + mine +
                                       u". Choose another name for the new profile."_s);
  QFile file(mine);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "my own profile");
  EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("nowhere"))));
  EXPECT_EQ(list_.rows().size(), 3u);
}

// The parent folder does not exist, so the write fails. The message starts with the path and a
// newline, the outcome is kNotWritten, and the list is left unchanged.
TEST_F(ProfileListTest, AFileThatCannotBeWrittenIsReportedAndNotListed) {
  const QString path = folder_.filePath(QStringLiteral("no such folder/Work.tvk"));
  chooser_.answers = {path};
  EXPECT_EQ(list_.AddNew(), Outcome::kNotWritten);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(prompter_.messages[0].startsWith(u"The new profile file could not be written: "_s +
                                               path + u'\n'));
  EXPECT_EQ(list_.rows().size(), 3u);
  EXPECT_FALSE(list_.modified());
}

// The files sit in folder_, outside the data folder. A file of 100 zero bytes, a default file with
// its first two bytes overwritten, and a folder each give kNotValid. The fourth answer is empty,
// which ScriptedChooser returns as a cancel.
TEST_F(ProfileListTest, LoadListsOnlyFilesThatPassTheChecks) {
  const QString game = folder_.filePath(QStringLiteral("Game.tvk"));
  ASSERT_TRUE(WriteDefaultProfileFile(game));
  const QString short_file = folder_.filePath(QStringLiteral("Short.tvk"));
  {
    QFile file(short_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, '\0'));
  }
  const QString bad_header = folder_.filePath(QStringLiteral("Bad.tvk"));
  {
    ASSERT_TRUE(WriteDefaultProfileFile(bad_header));
    QFile file(bad_header);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file was opened ReadWrite without Truncate, so only bytes 0 and 1 change and the rest
    // stays a valid default file.
    file.write("XX");  // the magic
  }

  chooser_.answers = {short_file, bad_header, folder_.path(), u""_s};
  for (const QString& path : {short_file, bad_header, folder_.path()}) {
    SCOPED_TRACE(path.toStdString());
    prompter_.messages.clear();
    EXPECT_EQ(list_.AddExisting(), Outcome::kNotValid);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    const QString prefix = u"This file is not a valid profile file and was not added: "_s + path;
    EXPECT_TRUE(prompter_.messages[0].startsWith(prefix + u'\n'))
        << prompter_.messages[0].toStdString();
    // The reason follows.
    EXPECT_GT(prompter_.messages[0].size(), prefix.size() + 1);
  }
  EXPECT_EQ(list_.AddExisting(), Outcome::kCancelled);
  EXPECT_EQ(list_.rows().size(), 3u);
  EXPECT_FALSE(list_.modified());

  chooser_.answers = {game};
  EXPECT_EQ(list_.AddExisting(), Outcome::kAdded);
  // The open dialog starts on a "*.tvk" filter in the data folder, while the added row keeps the
  // folder the file was actually picked from.
  EXPECT_EQ(chooser_.offered.back(), DataFile(u"*.tvk"_s));
  ASSERT_EQ(list_.rows().size(), 4u);
  EXPECT_EQ(list_.rows()[3].Name(), u"Game");
  EXPECT_EQ(list_.rows()[3].Folder(), folder_.path() + u'/');
  EXPECT_TRUE(list_.modified());
}

TEST_F(ProfileListTest, OnlyTheOnBoardProfilesRowsTakeTheCheckMark) {
  const QString game = folder_.filePath(QStringLiteral("Game.tvk"));
  ASSERT_TRUE(WriteDefaultProfileFile(game));
  // The same file is added twice and both adds succeed, so duplicate rows are allowed (rows 3 and
  // 4).
  chooser_.answers = {game, game};
  ASSERT_EQ(list_.AddExisting(), Outcome::kAdded);
  ASSERT_EQ(list_.AddExisting(), Outcome::kAdded);
  // MarkSwitched sets the check without setting modified.
  list_.MarkSwitched(1);

  // Rows 3 and 4 exist but are not profile rows, 5 is past the end, and -2 is not the "none"
  // value; every one is refused, and the check and modified flag stay as they were.
  for (const int row : {3, 4, 5, -2}) {
    EXPECT_FALSE(list_.SetChecked(row)) << row;
  }
  EXPECT_EQ(list_.checked(), 1);
  EXPECT_FALSE(list_.modified());

  // Removing rows moves added files up to positions 0..2: there they stand for a profile.
  ASSERT_TRUE(list_.Remove(0));
  // The check follows its row: removing row 0 moves the checked row from 1 to 0.
  EXPECT_EQ(list_.checked(), 0);
  EXPECT_TRUE(list_.SetChecked(2));
  EXPECT_EQ(list_.rows()[2].path, game);
  EXPECT_TRUE(list_.SetChecked(-1));
  EXPECT_EQ(list_.checked(), -1);
}

TEST_F(ProfileListTest, DeletingTheCheckedRowsThenApplyingSelectsNothingButStillReloads) {
  // Removing at -1 or past the end fails and leaves modified unset.
  EXPECT_FALSE(list_.Remove(-1));
  EXPECT_FALSE(list_.Remove(3));
  EXPECT_FALSE(list_.modified());

  // Removing the checked row clears the check; the later Remove(0) leaves one row, the former row
  // 2.
  ASSERT_TRUE(list_.Remove(1));
  EXPECT_EQ(list_.checked(), -1);
  ASSERT_TRUE(list_.Remove(0));
  EXPECT_TRUE(list_.Apply());
  // With nothing checked, Apply sends no select request but still asks for a reload and a
  // scene-button update.
  EXPECT_EQ(requests_, (Requests{"reload", "scene button"}));
  EXPECT_EQ(Setting(0), u"1");
  EXPECT_EQ(Setting(1), WorkingFile());
}

TEST_F(ProfileListTest, SettingsThatCannotBeSavedAreReportedAndApplyStaysOffered) {
  // A folder where the settings file should be.
  ASSERT_TRUE(QDir().mkpath(SettingsFile()));
  ASSERT_TRUE(list_.SetChecked(0));
  // Apply reports the failure and returns false, yet it still sends the keyboard requests, and
  // modified stays set so the dialog can apply again.
  EXPECT_FALSE(list_.Apply());
  EXPECT_EQ(
      prompter_.messages,
      std::vector<QString>{u"The profile list could not be saved in the program's settings."_s});
  // The keyboard part ran all the same.
  EXPECT_EQ(requests_, (Requests{"select 0", "reload", "scene button"}));
  EXPECT_TRUE(list_.modified());
}

TEST_F(ProfileListTest, ASwitchMovesTheCheckMarkAndLeavesNothingToApply) {
  ASSERT_TRUE(list_.SetChecked(0));
  // A switch made elsewhere moves the check without marking the list modified and without sending
  // any request.
  list_.MarkSwitched(2);
  EXPECT_EQ(list_.checked(), 2);
  EXPECT_FALSE(list_.modified());
  list_.MarkSwitched(-1);
  EXPECT_EQ(list_.checked(), -1);
  // A profile whose row was removed has no row to check.
  ASSERT_TRUE(list_.Remove(2));
  // After row 2 is removed, profile 2 has no row, so MarkSwitched(2) leaves nothing checked.
  list_.MarkSwitched(2);
  EXPECT_EQ(list_.checked(), -1);
  EXPECT_TRUE(requests_.empty());
}

}  // namespace
}  // namespace tarvik::profiles::testing
