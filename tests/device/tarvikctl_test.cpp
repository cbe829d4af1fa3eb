// tarvikctl as a script uses it: exit codes, one-line reasons, and output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik {
namespace {

testing::CommandRun Ctl(const std::string& arguments) {
  return testing::RunCommand(testing::BinaryFolder() + "/tarvikctl " + arguments);
}

std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string text;
  char pair[3];
  for (unsigned char b : bytes) {
    snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

TEST(Tarvikctl, InfoDescribesTheKeyboard) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  const testing::CommandRun run = Ctl("info --json");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::vector<unsigned char> config = sim.Dump("config");
  ASSERT_EQ(config.size(), 44u);
  std::string effects;
  for (std::size_t i = 12; i < 44; ++i) {
    if (config[i] == 0) continue;
    effects += (effects.empty() ? "" : ", ") + std::to_string(config[i]);
  }
  EXPECT_EQ(run.out, "{\"present\": true, \"profile\": " + std::to_string(config[10]) +
                         ", \"macro_capacity\": " + std::to_string(config[11] * 128) +
                         ", \"effects\": [" + effects + "], \"config\": \"" + Hex(config) +
                         "\"}\n");

  sim.Control("unplug");
  EXPECT_EQ(Ctl("info --json").out, "{\"present\": false}\n");
}

TEST(Tarvikctl, SimSubcommandsDriveTheSimulatedKeyboard) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  const testing::CommandRun dump = Ctl("sim dump keytable0");
  ASSERT_EQ(dump.exit_code, 0) << dump.out;
  EXPECT_EQ(dump.out, Hex(sim.Dump("layout")) + "\n");
  EXPECT_EQ(Ctl("sim unplug").exit_code, 0);
  EXPECT_NE(sim.Control("status").find("present=0"), std::string::npos);
  EXPECT_EQ(Ctl("sim plug").exit_code, 0);

  const testing::CommandRun bad_area = Ctl("sim dump nowhere");
  EXPECT_EQ(bad_area.exit_code, 1);
  EXPECT_EQ(bad_area.out.rfind("tarvikctl: sim: ", 0), 0u) << bad_area.out;
}

TEST(Tarvikctl, FailuresExitNonZeroWithOneLine) {
  const struct {
    const char* arguments;
    int exit_code;
  } cases[] = {
      {"", 2},    {"frobnicate", 2}, {"info --yaml", 2},
      {"sim", 2}, {"sim plug", 1},  // no simulated keyboard runs on this socket
  };
  setenv("QUELLIN_SIM_SOCKET", "/nonexistent/tarvik.sock", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const testing::CommandRun run = Ctl(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_FALSE(run.out.empty());
  }
}

TEST(Tarvikctl, TwoProgramsCanUseTheSimulatedKeyboardAtOnce) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  // Each program reads the configuration block fifteen times; every read must succeed.
  const std::string script = sim.folder() + "/two.sh";
  std::ofstream(script) << "loop() { for i in $(seq 15); do \"$1\" info --json | grep -q "
                           "'\"present\": true' || return 1; done; }\n"
                           "loop \"$1\" & a=$!; loop \"$1\" & b=$!; wait $a && wait $b\n";
  const std::string command = "bash " + script + " " + testing::BinaryFolder() + "/tarvikctl";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace tarvik
