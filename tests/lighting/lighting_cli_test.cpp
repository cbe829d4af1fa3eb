// tarvikctl lighting as a script uses it, against a simulated keyboard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "lighting/lighting_engine.h"
#include "platform/ini_document.h"
#include "platform/paths.h"
#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik::lighting {
namespace {

using tarvik::testing::CommandRun;
using tarvik::testing::SimProcess;

// Runs the built tarvikctl binary against a simulated keyboard process and checks its output and
// exit code, the simulator's memory dumps and its frame trace.
class LightingCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    // Every test starts without user files.
    QDir(platform::Paths().data_folder).removeRecursively();
  }

  // Ctl returns the run for tests that check output or a failing exit code; Ok asserts exit code 0
  // and prints the output when it fails.
  CommandRun Ctl(const std::string& arguments) {
    return tarvik::testing::RunCommand(tarvik::testing::BinaryFolder() + "/tarvikctl " + arguments);
  }
  void Ok(const std::string& arguments) {
    const CommandRun run = Ctl(arguments);
    ASSERT_EQ(run.exit_code, 0) << arguments << ": " << run.out;
  }
  // Counts trace frames whose first byte is 04 and whose fourth byte equals command; a line is ">
  // " then two hex digits and a space per byte, so the fourth byte starts at column 11 (2 + 3 ×
  // 3).
  int Frames(int command) const {
    int count = 0;
    for (const std::string& line : sim_.TraceLines()) {
      if (line.rfind("> 04 ", 0) == 0 && std::stoi(line.substr(11, 2), nullptr, 16) == command) {
        ++count;
      }
    }
    return count;
  }
  // Path of user colour file n in the data folder the commands use.
  static QString UserFile(int n) { return UserColourFilePath(platform::Paths().data_folder, n); }

  SimProcess sim_;
};

TEST_F(LightingCliTest, SettingsGoToTheBlockOfTheKeyboardsProfile) {
  Ok("profile 2");  // the second block, as the window's button 2
  // Offsets index the lighting area; 42 to 59 lie inside the second profile's block, which starts
  // at 42.
  struct Case {
    const char* arguments;
    std::size_t offset;  // in the lighting area
    std::vector<uint8_t> bytes;
  };
  // Speed is stored reversed, so 0 is written as 4; left is 255 and converge 0; a colour writes
  // random byte 0 before its three bytes; report-rate takes a choice 0 to 3 or a rate in Hz, 500
  // being choice 2 and 125 choice 0.
  const std::vector<Case> cases = {
      {"effect 6", 42, {6}},
      {"brightness 2", 43, {2}},
      {"speed 0", 44, {4}},
      {"direction left", 45, {255}},
      {"direction converge", 45, {0}},
      {"colour 1,2,3", 46, {0, 1, 2, 3}},
      {"color '#0a0b0c'", 46, {0, 10, 11, 12}},
      {"colour 010203", 46, {0, 1, 2, 3}},
      {"random on", 46, {1}},
      {"four-colour 3", 59, {3}},
      {"report-rate 3", 57, {3}},
      {"report-rate 500", 57, {2}},
      {"report-rate 125", 57, {0}},
  };
  for (const Case& c : cases) {
    // The expected area is the current dump with only the case's bytes replaced, so each command
    // must change nothing else.
    std::vector<uint8_t> wanted = sim_.Dump("lighting");
    std::copy(c.bytes.begin(), c.bytes.end(), wanted.begin() + static_cast<long>(c.offset));
    Ok(std::string("lighting ") + c.arguments);
    EXPECT_EQ(sim_.Dump("lighting"), wanted) << c.arguments;
  }
  // Effects by name, in any case, or by the start of one name only.
  for (const auto& [typed, effect] : {std::pair{"rAIN", 15}, std::pair{"stat", 6}}) {
    Ok(std::string("lighting effect ") + typed);
    // Offset 42 is the block's effect byte.
    EXPECT_EQ(sim_.Dump("lighting")[42], effect) << typed;
  }
  // Show reports speed as typed (0), not the stored 4, and the last report-rate set, 125 Hz.
  const CommandRun show = Ctl("lighting show");
  ASSERT_EQ(show.exit_code, 0) << show.out;
  for (const char* line :
       {"profile: 2\n", "effect: 6 Static\n", "brightness: 2\n", "speed: 0\n", "direction: 0\n",
        "colour: 1,2,3\n", "random: on\n", "four-colour: 3\n", "report-rate: 125 Hz\n"}) {
    EXPECT_NE(show.out.find(line), std::string::npos) << line << " in\n" << show.out;
  }

  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(Ctl("lighting show --json").out)).object();
  // In JSON the profile is zero-based (1), next to its number as shown (2).
  EXPECT_EQ(json["profile"].toInt(), 1);
  EXPECT_EQ(json["profile_number"].toInt(), 2);
  EXPECT_EQ(json["effect_name"].toString(), "Static");
  EXPECT_EQ(json["colour_hex"].toString(), "#010203");
  EXPECT_EQ(json["report_rate_hz"].toInt(), 125);
  // Without -q a change echoes the profile and the new value; with -q nothing is printed.
  EXPECT_EQ(Ctl("lighting brightness 3").out, "profile 2: brightness 3\n");
  EXPECT_EQ(Ctl("lighting -q brightness 2").out, "");

  // Without the shipped default colours the user colours cannot be restored, and that is said.
  // (A missing copy is made anew from the skin's template; one that cannot be read is not.)
  QFile::remove(UserFile(3));
  // A directory at file 3's path can be neither read nor replaced by a fresh copy, so defaults
  // must fail with exit 1.
  ASSERT_TRUE(QDir().mkpath(UserFile(3)));
  const CommandRun missing = Ctl("lighting defaults");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("not restored"), std::string::npos) << missing.out;
  ASSERT_TRUE(QDir(UserFile(3)).removeRecursively());
  {
    QFile file(UserFile(3));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[MODENAME]\n0=Factory\n");
  }
  // With a readable file 3, defaults copies it to the second profile's user file 1 and writes the
  // 35-byte default block at 42.
  Ok("lighting defaults");
  EXPECT_EQ(platform::IniDocument::Load(UserFile(1)).String(u"MODENAME", u"0", {}), u"Factory");
  const std::vector<uint8_t> area = sim_.Dump("lighting");
  EXPECT_EQ(std::vector<uint8_t>(area.begin() + 42, area.begin() + 42 + 35),
            std::vector<uint8_t>(kDefaultBlock.begin(), kDefaultBlock.end()));
}

TEST_F(LightingCliTest, KeysArePaintedInTheUserEffectOnly) {
  Ok("lighting effect 4");
  // Effect 4 is not the user effect, so painting fails with exit 1 and no command-17 frame goes
  // out.
  EXPECT_EQ(Ctl("lighting paint 40 10,20,30").exit_code, 1);
  EXPECT_EQ(Frames(17), 0);

  // Effect 20 allows painting.
  Ok("lighting effect 20");
  Ok("lighting paint 40 10,20,30");
  Ok("lighting paint fn 1,1,1");
  const CommandRun by_name = Ctl("lighting paint f12 '#0a0b0c'");
  EXPECT_EQ(by_name.out, "profile 1: painted f12 10,11,12\n");
  Ok("lighting paint KEY_01E 1,2,3");  // A by its skin key
  // A key's colour sits at three times the record number the user file uses: 324 = 108 × 3 for key
  // 40, 330 = 110 × 3 for fn.
  const std::vector<uint8_t> colours = sim_.Dump("colours");
  EXPECT_EQ(std::vector<uint8_t>(colours.begin() + 324, colours.begin() + 327),
            (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(std::vector<uint8_t>(colours.begin() + 330, colours.begin() + 333),
            (std::vector<uint8_t>{1, 1, 1}));
  // With no profile chosen the output says profile 1 and the colours go to user file 0 under
  // Mode0, as r,g,b,0.
  const auto file = platform::IniDocument::Load(UserFile(0));
  EXPECT_EQ(file.String(u"Mode0", u"108", {}), u"10,20,30,0");
  EXPECT_EQ(file.String(u"Mode0", u"110", {}), u"1,1,1,0");

  Ok("lighting usermode 2");
  Ok("lighting rename -- -Sunset-");  // a name that starts with '-' goes after "--"
  // The rename applied to user mode 2, the one just chosen.
  const CommandRun modes = Ctl("lighting usermode");
  EXPECT_NE(modes.out.find("user mode: 2 -Sunset-\n"), std::string::npos) << modes.out;
  const int before = Frames(17);
  // Sending the colours takes seven command-17 frames.
  Ok("lighting send-colours");
  EXPECT_EQ(Frames(17) - before, 7);
}

TEST_F(LightingCliTest, BadArgumentsAreRefusedBeforeTheKeyboardIsTouched) {
  for (const char* arguments :
       {"", "show extra", "effect", "brightness 5", "speed -1", "direction sideways", "colour 1,2",
        "colour 1,2,300", "random maybe", "four-colour 4", "report-rate 1.5", "usermode 10",
        "paint 106 1,2,3", "paint fn", "paint 1 a,b,c", "tool 2", "unknown"}) {
    const CommandRun run = Ctl(std::string("lighting ") + arguments);
    EXPECT_EQ(run.exit_code, 2) << arguments << ": " << run.out;
  }
  // An empty trace means no frame at all reached the keyboard for any of them.
  EXPECT_TRUE(sim_.TraceLines().empty());
  const std::vector<uint8_t> lighting = sim_.Dump("lighting");
  // An effect the keyboard does not offer is a failure, not a usage error.
  EXPECT_EQ(Ctl("lighting effect 19").exit_code, 1);
  // A name it does not offer, or a start that fits several, is a usage error that lists them.
  for (const char* typed : {"sparkle", "re", "0"}) {
    const CommandRun run = Ctl(std::string("lighting effect ") + typed);
    EXPECT_EQ(run.exit_code, 2) << typed;
    EXPECT_NE(run.out.find("Rainbow Wave"), std::string::npos) << run.out;
  }
  // None of the later commands changed the lighting area either.
  EXPECT_EQ(sim_.Dump("lighting"), lighting);
}

}  // namespace
}  // namespace tarvik::lighting
