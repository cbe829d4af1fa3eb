/*
 * Tests read and write key values in INI-style files through ProfileStrings. Missing files give
 * defaults, names match whatever their case, and a byte order mark and quotes are stripped. A
 * write changes only its value line, creates the file and section when needed, and refuses missing
 * folders, folder paths, values with line breaks and files over the size limit. Parallel writers
 * must lose no key. Each test works in its own temporary folder set up by the fixture.
 */
#include "platform/profile_strings.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

namespace tarvik::platform {
namespace {

using namespace Qt::StringLiterals;

// Each test gets a fresh QTemporaryDir, removed with the fixture, so file names can repeat across
// tests.
class ProfileStringsFile : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // An ASSERT in this void helper only returns from Put; the failure is recorded and the calling
  // test carries on.
  void Put(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray Get(const QString& name) const {
    QFile file(Path(name));
    // A missing or unreadable file reads as empty bytes instead of failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Hidden is included so that a leftover temporary file whose name starts with a dot would also
  // be listed.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

TEST_F(ProfileStringsFile, MissingFileGivesDefaults) {
  EXPECT_EQ(ProfileStrings::ReadString(Path(u"none.ini"_s), u"A", u"k", u"dflt"_s), u"dflt"_s);
  EXPECT_EQ(ProfileStrings::ReadInt(Path(u"none.ini"_s), u"A", u"k", 7), 7);
  EXPECT_TRUE(ProfileStrings::ReadSection(Path(u"none.ini"_s), u"A").isEmpty());
  // Reading must never create the file.
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ProfileStringsFile, ReadsFromTheFile) {
  // The file has a byte order mark, CRLF endings, spaces around '=' and a quoted value, and the
  // lookups below use a different case from the file.
  Put(u"a.ini"_s, "\xEF\xBB\xBF[Colors]\r\nKey1=255,0,0\r\nkey2 = \"0,255,0\"\r\n");
  EXPECT_EQ(ProfileStrings::ReadString(Path(u"a.ini"_s), u"colors", u"KEY2", u""_s), u"0,255,0"_s);
  EXPECT_EQ(ProfileStrings::ReadInt(Path(u"a.ini"_s), u"COLORS", u"key1", -1), 255);
  // Both keys of the section are returned.
  EXPECT_EQ(ProfileStrings::ReadSection(Path(u"a.ini"_s), u"Colors").size(), 2);
}

TEST_F(ProfileStringsFile, WriteKeepsEveryOtherByteAndLeavesNoTemporaryFile) {
  const QByteArray before = "; comment\r\n[LANGUAGE]\r\nlanguage=0\r\n\r\n[ENGINSH]\r\nA=x\r\n";
  Put(u"language.ini"_s, before);
  ASSERT_TRUE(ProfileStrings::WriteString(Path(u"language.ini"_s), u"language", u"LANGUAGE", u"1"));
  QByteArray expected = before;
  // Only the value changes from 0 to 1; the comment, the CRLF endings, the blank line and the
  // other section must survive byte for byte.
  expected.replace("language=0", "language=1");
  EXPECT_EQ(Get(u"language.ini"_s), expected);
  // The write must leave no temporary sibling file behind.
  EXPECT_EQ(Files(), QStringList{u"language.ini"_s});
}

TEST_F(ProfileStringsFile, WriteCreatesTheFileAndSection) {
  ASSERT_TRUE(ProfileStrings::WriteString(Path(u"dadu.ini"_s), u"S", u"k", u"v 1"));
  ASSERT_TRUE(ProfileStrings::WriteString(Path(u"dadu.ini"_s), u"T", u"k", u"2"));
  // A new file gets LF endings and no blank line between sections, and the space in "v 1" is
  // written without quotes.
  EXPECT_EQ(Get(u"dadu.ini"_s), "[S]\nk=v 1\n[T]\nk=2\n");
}

TEST_F(ProfileStringsFile, WriteRefusalsLeaveTheFileAlone) {
  // No folder to create the file in.
  EXPECT_FALSE(ProfileStrings::WriteString(Path(u"no/such/dir.ini"_s), u"S", u"k", u"v"));
  // A folder where the file should be.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"folder.ini"_s));
  // folder.ini is a directory, so the write is refused and a read of it gives the default.
  EXPECT_FALSE(ProfileStrings::WriteString(Path(u"folder.ini"_s), u"S", u"k", u"v"));
  EXPECT_EQ(ProfileStrings::ReadString(Path(u"folder.ini"_s), u"S", u"k", u"d"_s), u"d"_s);
  // A line break in the value would add a line of its own.
  Put(u"a.ini"_s, "[S]\nk=1\n");
  // The refused value would have added a "[X]" section line; the file stays unchanged and no extra
  // file appears.
  EXPECT_FALSE(ProfileStrings::WriteString(Path(u"a.ini"_s), u"S", u"k", u"2\n[X]"));
  EXPECT_EQ(Get(u"a.ini"_s), "[S]\nk=1\n");
  EXPECT_EQ(Files(), QStringList{u"a.ini"_s});
}

TEST_F(ProfileStringsFile, FileOverTheLimitReadsAsDefaultsAndIsNeverRewritten) {
  QByteArray big = "[S]\nk=1\n";
  // Fifty mebibytes of filler push the file past the size limit, so even the valid first section
  // is ignored.
  big.append(QByteArray(50 * 1024 * 1024, 'z'));
  Put(u"big.ini"_s, big);
  EXPECT_EQ(ProfileStrings::ReadString(Path(u"big.ini"_s), u"S", u"k", u"d"_s), u"d"_s);
  EXPECT_FALSE(ProfileStrings::WriteString(Path(u"big.ini"_s), u"S", u"k", u"2"));
  // An unchanged size shows the file was neither rewritten nor truncated.
  EXPECT_EQ(QFile(Path(u"big.ini"_s)).size(), big.size());
}

TEST_F(ProfileStringsFile, ConcurrentWritesLoseNoKey) {
  const QString path = Path(u"shared.ini"_s);
  std::vector<std::thread> threads;
  // The counter is atomic because four threads increment it.
  std::atomic<int> failed_writes{0};
  for (int t = 0; t < 4; ++t) {
    // Each thread writes 25 distinct keys named k<t>_<i> into the same section, 100 keys in all.
    threads.emplace_back([&path, &failed_writes, t] {
      for (int i = 0; i < 25; ++i) {
        if (!ProfileStrings::WriteString(path, u"S", QString(u"k%1_%2"_s).arg(t).arg(i), u"v"))
          ++failed_writes;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(failed_writes.load(), 0);
  // Finding all 100 keys shows that no thread's read and rewrite dropped another thread's key.
  EXPECT_EQ(ProfileStrings::ReadSection(path, u"S").size(), 100);
}

}  // namespace
}  // namespace tarvik::platform
