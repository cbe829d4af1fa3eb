// tarvikctl's profile-file commands as a script uses them, against a simulated keyboard.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "keys/key_codes.h"
#include "profiles/profile_file.h"
#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik::profiles {
namespace {

using assign::KeyAssignment;
using keys::KeyIndexOf;

// The arguments are appended after one space into a single command string, so each caller writes
// the rest of the command line itself.
testing::CommandRun Ctl(const std::string& arguments) {
  return testing::RunCommand(testing::BinaryFolder() + "/tarvikctl " + arguments);
}

std::string PathOf(const char* name) {
  return QDir::home().filePath(name).toStdString();
}

// Key index -> record of a block in `tarvikctl dump --json` output.
std::map<int, QJsonObject> Records(const QJsonObject& dump, int block) {
  // Records are keyed by their own "record" field rather than by position in the array; if two
  // records share a number, the later one wins.
  std::map<int, QJsonObject> records;
  for (const QJsonValue& r : dump["blocks"].toArray()[block].toObject()["records"].toArray()) {
    records[r["record"].toInt()] = r.toObject();
  }
  return records;
}

QJsonObject DumpJson(const std::string& path) {
  // A failed run is reported together with its output, and output that is not JSON parses to an
  // empty object, so the lookups that follow fail as assertions instead of crashing.
  const testing::CommandRun run = Ctl("dump " + path + " --json");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

TEST(TarvikctlFiles, NewFileIsValidAndDumpsItsHeader) {
  const std::string path = PathOf("new.tvk");
  // A new file passes check, which prints "valid" and exits 0; dump then reports the header fields
  // and a correct checksum.
  ASSERT_EQ(Ctl("new " + path).exit_code, 0);
  const testing::CommandRun check = Ctl("check " + path);
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.out, "valid\n");

  const QJsonObject dump = DumpJson(path);
  const QJsonObject header = dump["header"].toObject();
  EXPECT_EQ(header["magic"].toInt(), 0x4446);
  EXPECT_EQ(header["total_size"].toInt(), 32832);
  EXPECT_EQ(header["record_count"].toInt(), 2048);
  EXPECT_TRUE(header["checksum_ok"].toBool());
  // Only the G button records of block 0 are not all zero.
  EXPECT_EQ(Records(dump, 0).size(), 18u);
  EXPECT_EQ(Records(dump, 0)[256]["extra"].toInt(), 0x0301);
  EXPECT_TRUE(Records(dump, 1).empty());
  EXPECT_TRUE(dump["macros"].toArray().isEmpty());
}

TEST(TarvikctlFiles, CheckNamesTheFirstFailingCheck) {
  const std::string path = PathOf("bad.tvk");
  ASSERT_EQ(Ctl("new " + path).exit_code, 0);
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Only the single byte at offset 4 is rewritten, so every other check still passes and check
  // names the format check as the first one that fails.
  file.seek(4);
  file.write("\x07", 1);  // format 7
  file.close();
  const testing::CommandRun run = Ctl("check " + path);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "invalid (0): format is not 3\n");
  // A missing file is reported on standard output with the same "invalid (0):" form.
  EXPECT_EQ(Ctl("check " + PathOf("missing.tvk")).out, "invalid (0): no such file\n");
  // Both dump and write exit 1 on a file that fails the check.
  EXPECT_EQ(Ctl("dump " + path).exit_code, 1);
  EXPECT_EQ(Ctl("write " + path).exit_code, 1);
}

// An existing file is replaced only when asked; check --json says what check says.
TEST(TarvikctlFiles, NewKeepsAnExistingFileWithoutForce) {
  const std::string path = PathOf("kept.tvk");
  const testing::CommandRun first = Ctl("new " + path);
  ASSERT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.out, "wrote a default profile file to " + path + "\n");
  QFile file(QString::fromStdString(path));
  // The valid file is overwritten with 4 bytes, which is too short to pass the check.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("mine");
  file.close();
  const testing::CommandRun refused = Ctl("new " + path);
  EXPECT_EQ(refused.exit_code, 1);
  // Without --force, new exits 1, names the path and the option, and leaves the 4-byte file as it
  // was.
  EXPECT_EQ(refused.out, "tarvikctl: " + path + " exists; give --force to replace it\n");
  EXPECT_EQ(QFileInfo(file).size(), 4);
  const QJsonObject invalid =
      QJsonDocument::fromJson(QByteArray::fromStdString(Ctl("check --json " + path).out)).object();
  EXPECT_FALSE(invalid["valid"].toBool());
  EXPECT_TRUE(invalid["reason"].toString().startsWith("too short for a profile file"));

  // With -q and --force, new replaces the file and prints nothing.
  EXPECT_EQ(Ctl("new -q --force " + path).out, "");
  // --json is accepted after the path as well as before it.
  const testing::CommandRun valid = Ctl("check " + path + " --json");
  EXPECT_EQ(valid.exit_code, 0);
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(valid.out))["valid"].toBool(), true);
}

// What is not a profile file is named for what it is, and what is not a regular file is never
// replaced.
TEST(TarvikctlFiles, CheckSaysWhatIsWrongAndNewRefusesWhatIsNotAFile) {
  const QString folder = QString::fromStdString(PathOf("a-folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString huge = QString::fromStdString(PathOf("huge.tvk"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 257 MiB, past the size check's limit.
    ASSERT_TRUE(file.resize(257LL * 1024 * 1024));  // sparse: takes no room on disk
  }
  const QString short_file = QString::fromStdString(PathOf("short.tvk"));
  {
    QFile file(short_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
  }
  const std::string fifo = PathOf("a-fifo");
  // The FIFO, like the folder, is neither missing nor a regular file, so check must tell it apart
  // from both.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  const struct {
    std::string path;
    const char* reason;
  } checks[] = {
      {PathOf("missing.tvk"), "no such file"},
      {folder.toStdString(), "not a regular file"},
      {fifo, "not a regular file"},
      {huge.toStdString(), "larger than any profile file"},
      {short_file.toStdString(), "too short for a profile file"},
  };
  // Each check exits 1 and its output contains the expected reason; the reasons tell apart a
  // missing file, a non-regular file, an oversized file and a short one.
  for (const auto& c : checks) {
    SCOPED_TRACE(c.path);
    const testing::CommandRun run = Ctl("check " + c.path);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
  }
  // new refuses both the FIFO and the folder with "not a regular file"; the stat calls that follow
  // confirm that each is still what it was.
  for (const std::string& target : {fifo, folder.toStdString()}) {
    SCOPED_TRACE(target);
    const testing::CommandRun run = Ctl("new " + target);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("not a regular file"), std::string::npos) << run.out;
  }
  struct stat info {};
  ASSERT_EQ(stat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(TarvikctlFiles, WriteThenReadGivesBackWhatTheKeyboardCanHold) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  // ExportEnvironment makes the simulator visible to the tarvikctl processes started later.
  sim.ExportEnvironment();

  assign::SettingsData data;
  // The default image is the base, so only the listed records differ from it.
  MakeDefaultImage(data.image);
  const struct {
    int block;
    keys::KeyCode key;
    KeyAssignment assignment;
  } assignments[] = {
      {0, 0x030, {assign::kKindKey, 0, 0x01E}},   // B sends A
      {0, 0x02E, {assign::kKindDisabled}},        // C does nothing
      {1, 0x020, {assign::kKindLaunch, 0, 0}},    // D launches a program
      {1, 0x012, {assign::kKindMacro, 3, 20}},    // E plays "Combo" three times
      {1, 0x021, {assign::kKindStopMacro}},       // F stops it
      {2, 0x022, {assign::kKindText, 0, 0}},      // G types a text
      {2, 0x023, {assign::kKindMedia, 0, 1}},     // H plays/pauses
      {2, 0x024, {assign::kKindFunction, 0, 6}},  // J pastes
      {2, 0x01D, {assign::kKindKey, 0, 0x138}},   // Ctrl becomes Right Alt
  };
  for (const auto& a : assignments) {
    data.image.SetRecord(a.block, KeyIndexOf(a.key), a.assignment);
  }
  // The launch and text assignments get their strings through texts, in slots 512 and 1024 above
  // the key's index; what reads back for those two kinds is checked below.
  data.texts.Set(512 + KeyIndexOf(0x020), u"/usr/bin/true");
  data.texts.Set(1024 + KeyIndexOf(0x022), u"gg wp");
  for (uint16_t id : {10, 20, 30}) {
    macros::MacroRecord macro;
    macro.id = id;
    macro.name = id == 20 ? u"Combo" : u"Other";
    // Macro ids 10, 20 and 30 get 1, 2 and 3 cycles; "Combo" (id 20) has 2, which is checked at
    // the end.
    macro.cycles = static_cast<uint8_t>(id / 10);
    macro.actions = {{30, 0x02A, macros::Direction::kPress},
                     {120, 0x01E, macros::Direction::kPress},
                     {0, 0x01E, macros::Direction::kRelease},
                     {0, 0x02A, macros::Direction::kRelease}};
    data.macros.push_back(macro);
  }
  const std::string in = PathOf("everything.tvk");
  ASSERT_TRUE(SaveProfileFile(QString::fromStdString(in), data));

  // write sends the file to the simulated keyboard and read saves what the keyboard holds to a
  // second file; that second file is dumped, so the checks below show what survived the round
  // trip.
  const testing::CommandRun write = Ctl("write " + in);
  ASSERT_EQ(write.exit_code, 0) << write.out;
  const std::string out = PathOf("readback.tvk");
  const testing::CommandRun read = Ctl("read " + out);
  ASSERT_EQ(read.exit_code, 0) << read.out;

  const QJsonObject dump = DumpJson(out);
  auto b0 = Records(dump, 0), b1 = Records(dump, 1), b2 = Records(dump, 2);
  EXPECT_EQ(b0[KeyIndexOf(0x030)]["value"].toInt(), 0x01E);
  EXPECT_EQ(b0[KeyIndexOf(0x02E)]["kind"].toInt(), 1);
  // A missing key means the record is all zero again.
  EXPECT_EQ(b1.count(KeyIndexOf(0x020)), 0u) << "a program launch reads back as the default";
  EXPECT_EQ(b1[KeyIndexOf(0x012)]["kind"].toInt(), 4);
  EXPECT_EQ(b1[KeyIndexOf(0x012)]["value"].toInt(), 2) << "macro ids are positions + 1";
  EXPECT_EQ(b1[KeyIndexOf(0x021)]["kind"].toInt(), 5);
  // The "value" fields of the other records are checked in the same way as their kinds.
  EXPECT_EQ(b2[KeyIndexOf(0x022)]["kind"].toInt(), 1) << "a text block reads back as disabled";
  EXPECT_EQ(b2[KeyIndexOf(0x023)]["kind"].toInt(), 7);
  EXPECT_EQ(b2[KeyIndexOf(0x023)]["value"].toInt(), 1);
  EXPECT_EQ(b2[KeyIndexOf(0x024)]["kind"].toInt(), 8);
  EXPECT_EQ(b2[KeyIndexOf(0x024)]["value"].toInt(), 6);
  EXPECT_EQ(b2[KeyIndexOf(0x01D)]["value"].toInt(), 0x138);

  const QJsonArray macros = dump["macros"].toArray();
  ASSERT_EQ(macros.size(), 3);
  // The macro order is kept: "Combo" was pushed second, so it reads back with id 2.
  EXPECT_EQ(macros[1]["id"].toInt(), 2);
  EXPECT_EQ(macros[1]["name"].toString(), "Combo");
  EXPECT_EQ(macros[1]["cycles"].toInt(), 2);
  const QJsonArray actions = macros[1]["actions"].toArray();
  ASSERT_EQ(actions.size(), 4);
  // The actions' delays, keys and directions survive; direction 1 is the release recorded at index
  // 2.
  EXPECT_EQ(actions[1]["delay"].toInt(), 120);
  EXPECT_EQ(actions[1]["key"].toInt(), 0x01E);
  EXPECT_EQ(actions[2]["direction"].toInt(), 1);
}

TEST(TarvikctlFiles, ProfileIsShownAndSet) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  // Numbered as the window's buttons; --json keeps the keyboard's index.
  EXPECT_EQ(Ctl("profile").out, "1\n");
  const testing::CommandRun set = Ctl("profile 3");
  EXPECT_EQ(set.exit_code, 0);
  EXPECT_EQ(set.out, "profile 3 is the keyboard's profile now\n");
  // With -q, setting the profile prints nothing.
  EXPECT_EQ(Ctl("profile -q 2").out, "");
  EXPECT_EQ(Ctl("profile").out, "2\n");
  // Profile number 2 is index 1 in the JSON, and the simulator's config dump holds the same index
  // 1.
  EXPECT_EQ(Ctl("profile --json").out, "{\"profile\":1,\"profile_number\":2}\n");
  EXPECT_EQ(sim.Dump("config")[10], 1);
  // Numbers outside 1 to 3 exit with 2, unlike the exit 1 for a missing keyboard.
  EXPECT_EQ(Ctl("profile 0").exit_code, 2);
  EXPECT_EQ(Ctl("profile 4").exit_code, 2);
  // Once the simulated keyboard is unplugged, the command exits 1 and says that no keyboard is
  // attached.
  sim.Control("unplug");
  const testing::CommandRun absent = Ctl("profile");
  EXPECT_EQ(absent.exit_code, 1);
  EXPECT_EQ(absent.out, "tarvikctl: no keyboard attached\n");
}

}  // namespace
}  // namespace tarvik::profiles
