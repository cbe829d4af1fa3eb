// Profile files: the default file, the checks on untrusted files, saving with texts and
// macros, loading back, and the working file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>
#include <vector>

#include "profiles/profile_file.h"
#include "profiles/profile_header.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

using assign::KeyAssignment;
using testing::RecordingPrompter;

// Every test file is placed under the home directory.
QString PathOf(const char* name) {
  return QDir::home().filePath(name);
}

// A file that cannot be opened reads as an empty array.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Stores the low eight bits of the sum of bytes 0 to 30 in byte 31. A case that changes a header
// byte and calls this passes the checksum and must fail on its own check; the case that skips it
// fails on the checksum.
void Restamp(QByteArray& bytes) {
  unsigned sum = 0;
  for (int i = 0; i < 31; ++i)
    sum += static_cast<uint8_t>(bytes[i]);
  bytes[31] = static_cast<char>(sum);
}

// A profile with two program paths (kind 3) and one macro.
assign::SettingsData SampleData() {
  assign::SettingsData data;
  MakeDefaultImage(data.image);
  data.image.SetRecord(0, 0x10, {assign::kKindLaunch});
  data.image.SetRecord(2, 0x20, {assign::kKindLaunch});
  // The fourth field is the colour-key flag, which the round trip must keep.
  data.image.SetRecord(1, 0x30, {assign::kKindKey, 0, 0x01E, 1, 0});  // colour-key flag kept
  // Texts are keyed by profile times 512 plus record, here profile 0 record 0x10 and profile 2
  // record 0x20, the two launch records.
  data.texts.Set(0x10, u"0123456789");
  data.texts.Set(2 * 512 + 0x20, u"abcd");
  macros::MacroRecord macro;
  macro.id = 1;
  macro.name = u"Sprint";
  macro.actions = {{100, 0x02A, macros::Direction::kPress},
                   {0, 0x02A, macros::Direction::kRelease}};
  data.macros = {macro};
  return data;
}

TEST(ProfileFile, DefaultFileIsOneValidImage) {
  const QString path = PathOf("default.tvk");
  ASSERT_TRUE(WriteDefaultProfileFile(path));
  // 32832 bytes is the whole default file: an image with no macros and no texts, as the header's
  // total_size also says.
  const QByteArray bytes = ReadAll(path);
  ASSERT_EQ(bytes.size(), 32832);
  assign::SettingsImage image;
  // The bytes are copied into an image so the header and the records can be read through it.
  std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
  const ProfileHeader header = ReadProfileHeader(image.header());
  EXPECT_EQ(header.magic, 0x4446);
  EXPECT_EQ(header.macro_count, 0);
  EXPECT_EQ(header.text_size, 0u);
  EXPECT_EQ(header.total_size, 32832u);
  EXPECT_EQ(header.checksum, HeaderChecksum(image.header()));
  // Bytes 32..63: the image descriptor.
  EXPECT_EQ(bytes.mid(32, 8), QByteArray::fromHex("4b48200020800000"));
  EXPECT_EQ(image.Record(0, 256), (KeyAssignment{assign::kKindDefault, 0x0301}));
  EXPECT_EQ(image.Record(0, 273), (KeyAssignment{assign::kKindDefault, 0x1309}));
  // Profile 1's record 256 is an empty assignment, unlike profile 0's.
  EXPECT_EQ(image.Record(1, 256), KeyAssignment{});
  EXPECT_EQ(CheckProfileFile(path, nullptr).result, kCheckValid);
}

// result is the expected check outcome; message says whether the prompter gets exactly one
// message.
struct Corruption {
  const char* name;
  std::function<void(QByteArray&)> change;
  int result;
  bool message;
};

TEST(ProfileFile, UntrustedFilesAreCheckedBeforeAnythingIsRead) {
  const QString good_path = PathOf("good.tvk");
  assign::SettingsData data = SampleData();
  ASSERT_TRUE(SaveProfileFile(good_path, data));
  const QByteArray good = ReadAll(good_path);
  // Each case spoils its own copy of one good saved file in a single way.
  const Corruption cases[] = {
      {"unchanged", [](QByteArray&) {}, kCheckValid, false},
      {"one byte short of an image", [](QByteArray& b) { b.truncate(32831); }, kCheckInvalid,
       false},
      {"101 macros",
       [](QByteArray& b) {
         // Byte 14 is set so the header claims 101 macros.
         b[14] = 101;
         Restamp(b);
       },
       kCheckInvalid, true},
      {"flag 2",
       [](QByteArray& b) {
         b[30] = 2;
         Restamp(b);
       },
       kCheckInvalid, true},
      {"header byte changed, checksum not", [](QByteArray& b) { b[20] = 1; }, kCheckInvalid, true},
      {"descriptor changed", [](QByteArray& b) { b[40] = 0x77; }, kCheckValid, false},
      {"longer than its total size", [](QByteArray& b) { b.append(100, 'x'); }, kCheckValid, false},
      {"shorter than its total size", [](QByteArray& b) { b.chop(1); }, kCheckInvalid, true},
      {"text offset past the text area",
       [](QByteArray& b) {
         // Records follow the 64 header and descriptor bytes at 16 bytes each, so this byte lies
         // in the value of profile 0's record 0x10; 0x40 points past the 32 bytes of texts.
         b[64 + 0x10 * 16 + 4] = 0x40;  // record 0x10's value
       },
       kCheckInvalid, true},
      {"huge text size claimed",
       [](QByteArray& b) {
         // Bytes 16 to 19 are set to claim a text size far beyond the file.
         b[16] = b[17] = b[18] = static_cast<char>(0xFF);
         b[19] = 0x7F;
         Restamp(b);
       },
       kCheckInvalid, true},
  };
  // Each result is loaded into a copy of SampleData, so a refused load must visibly replace it.
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = good;
    c.change(bytes);
    const QString path = PathOf("corrupt.tvk");
    WriteAll(path, bytes);
    RecordingPrompter prompter;
    EXPECT_EQ(CheckProfileFile(path, &prompter).result, c.result);
    // The image one byte short is refused without a message.
    ASSERT_EQ(prompter.messages.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_TRUE(prompter.messages[0].endsWith(path));
      EXPECT_TRUE(prompter.messages[0].startsWith(QStringLiteral("wrong file format")));
    }
    assign::SettingsData loaded = SampleData();
    EXPECT_EQ(LoadProfileFile(path, loaded), c.result == kCheckValid);
    if (c.result != kCheckValid) {
      // A refused file leaves a default image, never half a file.
      assign::SettingsImage fresh;
      MakeDefaultImage(fresh);
      EXPECT_TRUE(std::ranges::equal(loaded.image.bytes(), fresh.bytes()));
      EXPECT_TRUE(loaded.macros.empty());
      EXPECT_EQ(loaded.texts.total(), 0u);
    }
  }
  RecordingPrompter prompter;
  // A file that does not exist is invalid, and nothing is said.
  EXPECT_EQ(CheckProfileFile(PathOf("missing.tvk"), &prompter).result, kCheckInvalid);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST(ProfileFile, TextsPackInRecordOrderAtEvenOffsets) {
  assign::SettingsData data = SampleData();
  const QString path = PathOf("texts.tvk");
  ASSERT_TRUE(SaveProfileFile(path, data));
  // SaveProfileFile rewrites data's header and record values in place, so they are read back from
  // data after the save.
  const ProfileHeader header = ReadProfileHeader(data.image.header());
  // "0123456789" takes 10 UTF-16 units plus a terminator, 22 bytes, and "abcd" takes 10. So record
  // 0x20 of profile 2 starts at offset 22, right after the first text, and every offset stays
  // even.
  EXPECT_EQ(header.text_size, 32u);  // 22 + 10 bytes
  EXPECT_EQ(data.image.Record(0, 0x10).value, 0u);
  EXPECT_EQ(data.image.Record(2, 0x20).value, 22u);
  // The total counts the 32832-byte image, 16512 more bytes and the 32 text bytes, and the file is
  // exactly that long.
  EXPECT_EQ(header.total_size, 32832u + 16512u + 32u);
  EXPECT_EQ(ReadAll(path).size(), static_cast<int>(header.total_size));
}

TEST(ProfileFile, SavedFileLoadsBackAsItWas) {
  assign::SettingsData data = SampleData();
  const QString path = PathOf("roundtrip.tvk");
  ASSERT_TRUE(SaveProfileFile(path, data));
  assign::SettingsData back;
  ASSERT_TRUE(LoadProfileFile(path, back));
  EXPECT_TRUE(std::ranges::equal(back.image.bytes(), data.image.bytes()));
  EXPECT_EQ(back.macros, data.macros);
  EXPECT_EQ(back.texts.text(0x10), u"0123456789");
  EXPECT_EQ(back.texts.text(2 * 512 + 0x20), u"abcd");
  EXPECT_EQ(back.texts.total(), 32u);
  EXPECT_EQ(back.image.Record(1, 0x30).colour_key, 1u);
}

// Texts of kinds 3 and 6 survive load, save, check and load again, empty ones included and
// in any order: an empty text still takes its two bytes, so no record is left pointing at a
// stale offset or at another record's text.
TEST(ProfileFile, EveryTextSurvivesARoundTrip) {
  // Records 0x10 onward in profile 1 alternate between the launch and text kinds, and each starts
  // with the stale offset 0x7000 that the save must replace.
  struct Case {
    const char* name;
    std::vector<std::optional<std::u16string>> texts;  // records 0x10, 0x11, ...; nullopt: none
  };
  const std::vector<Case> cases = {
      {"text then empty", {u"hello", u""}},
      {"empty then text", {u"", u"hello"}},
      {"only empty", {u"", u""}},
      {"empty between", {u"a", u"", u"bc", u""}},
      {"a record without a text gets an empty one", {u"path", std::nullopt, u"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assign::SettingsData data;
    MakeDefaultImage(data.image);
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      const int record = 0x10 + static_cast<int>(k);
      const uint16_t kind = k % 2 == 0 ? assign::kKindLaunch : assign::kKindText;
      // A stale offset, as a record edited in the dialog may carry.
      data.image.SetRecord(1, record, {kind, 0, 0x7000});
      // Slot 512 plus record is profile 1's record.
      if (c.texts[k]) data.texts.Set(512 + record, *c.texts[k]);
    }
    const QString first = PathOf("first.tvk");
    ASSERT_TRUE(SaveProfileFile(first, data));
    // failing_check names the check that failed.
    ASSERT_EQ(CheckProfileFile(first, nullptr).result, kCheckValid)
        << CheckProfileFile(first, nullptr).failing_check;

    assign::SettingsData back;
    ASSERT_TRUE(LoadProfileFile(first, back));
    for (std::size_t k = 0; k < c.texts.size(); ++k) {
      const int slot = 512 + 0x10 + static_cast<int>(k);
      EXPECT_TRUE(back.texts.has_text(slot)) << k;
      // A record that had no text comes back with an empty one.
      EXPECT_EQ(back.texts.text(slot), c.texts[k].value_or(u"")) << k;
      EXPECT_EQ(back.image.RecordAt(slot).kind, data.image.RecordAt(slot).kind) << k;
    }
    // Saved again, the file is the same byte for byte.
    const QString second = PathOf("second.tvk");
    ASSERT_TRUE(SaveProfileFile(second, back));
    // The second file matching the first byte for byte shows that the offsets assigned on saving
    // are stable.
    EXPECT_EQ(ReadAll(second), ReadAll(first));
  }
}

TEST(ProfileFile, WorkingFileIsOnlyRewrittenWhenItExists) {
  assign::EditCopy edit;
  edit.data() = SampleData();
  const QString path = PathOf("$Profile0");
  // With no working file, SaveWorkingFile returns 0 and creates nothing; once the file exists it
  // returns 1 and rewrites it in full.
  EXPECT_EQ(SaveWorkingFile(edit, path, true), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_TRUE(WriteDefaultProfileFile(path));
  EXPECT_EQ(SaveWorkingFile(edit, path, true), 1);
  EXPECT_EQ(CheckProfileFile(path, nullptr).result, kCheckValid);
  EXPECT_EQ(ReadAll(path).size(), 32832 + 16512 + 32);
}

TEST(ProfileFile, SavingLeavesNoTemporaryFilesBehind) {
  assign::SettingsData data = SampleData();
  // Saving into a folder that does not exist returns false.
  ASSERT_TRUE(SaveProfileFile(PathOf("clean/one.tvk"), data) == false);  // no such folder
  QDir().mkpath(PathOf("clean"));
  ASSERT_TRUE(SaveProfileFile(PathOf("clean/one.tvk"), data));
  // After a successful save, only the target file remains in the folder.
  EXPECT_EQ(QDir(PathOf("clean")).entryList(QDir::Files), QStringList{"one.tvk"});
}

}  // namespace
}  // namespace tarvik::profiles
