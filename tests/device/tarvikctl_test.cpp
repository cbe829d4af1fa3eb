// tarvikctl as a script uses it: exit codes, one-line reasons, and output.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik {
namespace {

// The arguments go through a shell command line unquoted, so the shell splits them.
testing::CommandRun Ctl(const std::string& arguments) {
  return testing::RunCommand(testing::BinaryFolder() + "/tarvikctl " + arguments);
}

// Two lowercase digits per byte and no separators: {0x0a, 0xff} gives "0aff"; pair holds the two
// digits and the terminator.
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
  // The expected info output is built from this 44-byte block as the simulator holds it.
  ASSERT_EQ(config.size(), 44u);
  std::string effects;
  // Effects are the non-zero bytes from 12 to 43, joined with ", ".
  for (std::size_t i = 12; i < 44; ++i) {
    if (config[i] == 0) continue;
    effects += (effects.empty() ? "" : ", ") + std::to_string(config[i]);
  }
  // Today's fields keep their place and meaning; later ones only follow them.
  EXPECT_EQ(run.out.rfind("{\"present\": true, \"profile\": " + std::to_string(config[10]) +
                              ", \"macro_capacity\": " + std::to_string(config[11] * 128) +
                              ", \"effects\": [" + effects + "], \"config\": \"" + Hex(config) +
                              "\", \"profile_number\": " + std::to_string(config[10] + 1) +
                              ", \"effect_names\": [{\"effect\": ",
                          0),
            0u)
      << run.out;

  // Unplugs through the simulator's own control channel, not through tarvikctl.
  sim.Control("unplug");
  const testing::CommandRun absent =
      testing::RunCommand("{ " + testing::BinaryFolder() + "/tarvikctl info --json 2>/dev/null; }");
  EXPECT_EQ(absent.exit_code, 3);
  EXPECT_EQ(absent.out,
            "{\"present\": false, \"cause\": \"the device library finds no keyboard\"}\n");
}

TEST(Tarvikctl, SimSubcommandsDriveTheSimulatedKeyboard) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  const testing::CommandRun dump = Ctl("sim dump keytable0");
  ASSERT_EQ(dump.exit_code, 0) << dump.out;
  // sim dump keytable0 must print exactly the simulator's layout area in hex, then a newline.
  EXPECT_EQ(dump.out, Hex(sim.Dump("layout")) + "\n");
  EXPECT_EQ(Ctl("sim unplug").exit_code, 0);
  // The simulator's status confirms that tarvikctl's unplug took effect.
  EXPECT_NE(sim.Control("status").find("present=0"), std::string::npos);
  EXPECT_EQ(Ctl("sim plug").exit_code, 0);

  const testing::CommandRun bad_area = Ctl("sim dump nowhere");
  // An unknown area is a failure (1), not a usage error (2).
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
  // Set in this process and inherited by every command run after it, so no simulated keyboard can
  // be reached.
  setenv("QUELLIN_SIM_SOCKET", "/nonexistent/tarvik.sock", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const testing::CommandRun run = Ctl(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    // Each failure must print a reason.
    EXPECT_FALSE(run.out.empty());
  }
}

// A device library that cannot start is a failure (1), named on standard error, not a usage
// error.
TEST(Tarvikctl, UnusableDeviceLibraryIsAFailureThatNamesItself) {
  for (const char* command : {"info", "profile", "lighting show"}) {
    SCOPED_TRACE(command);
    // An unknown backend name makes the library's Init fail before any command runs.
    const testing::CommandRun run = testing::RunCommand(
        "QUELLIN_BACKEND=no-such-backend " + testing::BinaryFolder() + "/tarvikctl " + command);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("Init failed"), std::string::npos) << run.out;
  }
}

TEST(Tarvikctl, TwoProgramsCanUseTheSimulatedKeyboardAtOnce) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  // Each program reads the configuration block fifteen times; every read must succeed.
  const std::string script = sim.folder() + "/two.sh";
  // Each loop runs info fifteen times and returns 1 at the first output without "present": true;
  // the two loops run in the background at once and the script succeeds only if both do.
  std::ofstream(script) << "loop() { for i in $(seq 15); do \"$1\" info --json | grep -q "
                           "'\"present\": true' || return 1; done; }\n"
                           "loop \"$1\" & a=$!; loop \"$1\" & b=$!; wait $a && wait $b\n";
  const std::string command = "bash " + script + " " + testing::BinaryFolder() + "/tarvikctl";
  // Zero only when bash exits 0, that is, when every one of the thirty reads succeeded.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// doctor in each state it can find here: the first failing check names the cause, its fix
// follows, and no keyboard means exit 3.
TEST(Tarvikctl, DoctorNamesTheCauseAndItsFix) {
  // HOME serves as the scratch folder for the socket paths.
  const std::string folder = std::getenv("HOME");
  const std::string regular = folder + "/regular.sock";
  // A regular file where a socket is expected.
  std::ofstream(regular) << "not a socket";
  // A socket that nobody listens on any more, as a simulated keyboard that ended leaves it.
  const std::string stale = folder + "/stale.sock";
  {
    // Bound but never listened on and then closed, so the socket file remains while nothing
    // accepts connections.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", stale.c_str());
    // Bind fails if the path already exists, stopping the test here.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  const struct {
    std::string environment;
    const char* cause;
    const char* fix;
  } cases[] = {
      {"QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET=" + folder + "/none.sock", "FAIL no socket at ",
       "fix: start the simulated keyboard: tarvik-simkbd"},
      {"QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET=" + regular, "is not a socket but a regular file",
       "fix: remove it"},
      {"QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET=" + stale, "FAIL nothing answers at ",
       "fix: the simulated keyboard has ended"},
      // No keyboard is plugged into the machine that runs the tests.
      {"QUELLIN_BACKEND=hid", "FAIL no hidraw node of a 0c45:2f8a keyboard",
       "fix: plug the keyboard in"},
  };
  // For each state doctor exits 3, names the cause, and prints the suggested remedy after it,
  // since the search for it starts at the cause.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const testing::CommandRun run =
        testing::RunCommand(c.environment + " " + testing::BinaryFolder() + "/tarvikctl doctor");
    EXPECT_EQ(run.exit_code, 3);
    const std::size_t cause = run.out.find(c.cause);
    ASSERT_NE(cause, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.fix, cause), std::string::npos) << run.out;

    // With 2>&1 before >/dev/null, standard error goes to the capture and standard output is
    // discarded.
    const testing::CommandRun info =
        testing::RunCommand("{ " + c.environment + " " + testing::BinaryFolder() +
                            "/tarvikctl info 2>&1 >/dev/null; }");
    EXPECT_EQ(info.exit_code, 3);
    // info reports the same absence as a line that starts with its prefix and points to doctor.
    EXPECT_EQ(info.out.rfind("tarvikctl: no keyboard found: ", 0), 0u) << info.out;
    EXPECT_NE(info.out.find("run 'tarvikctl doctor'"), std::string::npos) << info.out;
  }

  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  // With a running simulator, every doctor check passes and it exits 0.
  const testing::CommandRun healthy = Ctl("doctor");
  EXPECT_EQ(healthy.exit_code, 0) << healthy.out;
  EXPECT_EQ(healthy.out.find("FAIL"), std::string::npos) << healthy.out;
  // The simulator answers as profile 1.
  EXPECT_NE(healthy.out.find("ok   the keyboard answers: profile 1"), std::string::npos)
      << healthy.out;
}

// -v shows the frames as the trace file would hold them; a trace file that cannot be opened is
// an error rather than a trace that silently never comes.
TEST(Tarvikctl, VerboseShowsTheFramesAndABadTracePathFails) {
  testing::SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  // The trace goes to standard error, which alone is captured here.
  const testing::CommandRun verbose =
      testing::RunCommand("{ " + testing::BinaryFolder() + "/tarvikctl -v info 2>&1 >/dev/null; }");
  EXPECT_EQ(verbose.exit_code, 0);
  // Each request is traced before its reply.
  EXPECT_EQ(verbose.out.rfind("> 04 ", 0), 0u) << verbose.out;
  EXPECT_NE(verbose.out.find("\n< 04 "), std::string::npos) << verbose.out;

  // The bad path is given through the environment, and the message names the variable with its
  // value and the system's reason.
  const testing::CommandRun bad = testing::RunCommand("QUELLIN_TRACE=/nonexistent/trace.txt " +
                                                      testing::BinaryFolder() + "/tarvikctl info");
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.out,
            "tarvikctl: cannot open the trace file QUELLIN_TRACE=/nonexistent/trace.txt: No such "
            "file or directory\n");
}

// Every file and folder under root, each file with its size and a hash of its contents.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  // Keyed by path relative to root, so two snapshots compare entry by entry; a file is summed up
  // by its size and a hash of its bytes.
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string summary = "folder";
    if (!entry.is_directory()) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string contents((std::istreambuf_iterator<char>(in)), {});
      summary = std::to_string(contents.size()) + " bytes, hash " +
                std::to_string(std::hash<std::string>{}(contents));
    }
    entries[std::filesystem::relative(entry.path(), root).string()] = summary;
  }
  return entries;
}

// Which stream a Run captures; the other is discarded.
enum class Keep { kStandardOutput, kStandardError };

// tarvikctl is run in a folder of its own inside HOME, so that whatever it would create, in
// the working directory or in the user's data folder, shows in the snapshot of HOME; and
// against a simulated keyboard whose memory, state and trace show any use of it.
class TarvikctlTouchesNothing : public ::testing::Test {
 protected:
  // The bait and the baseline are made before any test runs, so only what the test's commands do
  // can differ.
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    home_ = std::getenv("HOME");
    folder_ = home_ + "/work";
    std::filesystem::create_directories(folder_);
    // A valid profile file named like the option, the bait for read and write.
    const testing::CommandRun bait = Run("new bait.tvk", Keep::kStandardError);
    ASSERT_EQ(bait.exit_code, 0) << bait.out;
    // A file named "--help" would be read or overwritten by any command that took --help as its
    // FILE.
    std::filesystem::rename(folder_ + "/bait.tvk", folder_ + "/--help");
    home_before_ = Snapshot(home_);
    status_before_ = sim_.Control("status");
    memory_before_ = Memory();
  }

  // Removes the work folder and the bait file in it.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  testing::CommandRun Run(const std::string& arguments, Keep keep) const {
    // The order of redirections decides the stream: "2>&1 >/dev/null" captures standard error and
    // drops standard output.
    const char* redirect = keep == Keep::kStandardOutput ? " 2>/dev/null" : " 2>&1 >/dev/null";
    // Run from the work folder, so a file written relative to it shows in the HOME snapshot.
    return testing::RunCommand("cd '" + folder_ + "' && { " + testing::BinaryFolder() +
                               "/tarvikctl " + arguments + redirect + "; }");
  }

  std::vector<std::vector<unsigned char>> Memory() const {
    std::vector<std::vector<unsigned char>> areas;
    // Every memory area the simulator exposes that a command could change.
    for (const char* area :
         {"config", "keytable0", "keytable1", "keytable2", "macros", "lighting", "colours"}) {
      areas.push_back(sim_.Dump(area));
    }
    return areas;
  }

  // Files under HOME, the simulator's status, its trace and its memory must all equal the
  // baseline.
  void ExpectNothingTouched() const {
    EXPECT_EQ(Snapshot(home_), home_before_);
    EXPECT_EQ(sim_.Control("status"), status_before_);
    // An empty trace means no frame reached the keyboard.
    EXPECT_TRUE(sim_.TraceLines().empty()) << "frames were exchanged with the keyboard";
    EXPECT_EQ(Memory(), memory_before_);
  }

  testing::SimProcess sim_;
  std::string home_, folder_, status_before_;
  std::map<std::string, std::string> home_before_;
  std::vector<std::vector<unsigned char>> memory_before_;
};

// Help wins wherever it stands, after values, before or after a verb, or after an unknown verb,
// and prints that command's usage with exit 0; "lighting bogus" falls back to the lighting usage.
TEST_F(TarvikctlTouchesNothing, HelpAnywherePrintsTheCommandsHelp) {
  const struct {
    const char* arguments;
    const char* start;
  } cases[] = {
      {"--help", "usage: tarvikctl COMMAND [ARGS]"},
      {"-h", "usage: tarvikctl COMMAND [ARGS]"},
      {"help", "usage: tarvikctl COMMAND [ARGS]"},
      {"help write", "usage: tarvikctl write FILE"},
      {"new --help", "usage: tarvikctl new FILE [--force]"},
      {"new out.tvk -h", "usage: tarvikctl new FILE"},
      {"new --force out.tvk -h", "usage: tarvikctl new FILE"},
      {"check --help", "usage: tarvikctl check FILE"},
      {"dump --help --json", "usage: tarvikctl dump FILE [--json]"},
      {"read --help", "usage: tarvikctl read FILE"},
      {"read out.tvk --help", "usage: tarvikctl read FILE"},
      {"write --help", "usage: tarvikctl write FILE"},
      {"write -h --help", "usage: tarvikctl write FILE"},
      {"info --json --help", "usage: tarvikctl info [--json]"},
      {"profile 2 --help", "usage: tarvikctl profile [1|2|3]"},
      {"doctor --help", "usage: tarvikctl doctor"},
      {"lighting --help", "usage: tarvikctl lighting show"},
      {"lighting rename --help", "usage: tarvikctl lighting rename NAME"},
      {"lighting rename -h Sunset", "usage: tarvikctl lighting rename NAME"},
      {"lighting --help rename Sunset", "usage: tarvikctl lighting rename NAME"},
      {"lighting effect 6 --help", "usage: tarvikctl lighting effect EFFECT"},
      {"lighting paint 40 1,2,3 -h", "usage: tarvikctl lighting paint KEY COLOUR"},
      {"lighting color red --help", "usage: tarvikctl lighting colour COLOUR"},
      {"-q lighting show --help", "usage: tarvikctl lighting show [--json]"},
      {"lighting usermode 3 --help", "usage: tarvikctl lighting usermode [N]"},
      {"lighting defaults --help", "usage: tarvikctl lighting defaults"},
      {"lighting send-colours --help", "usage: tarvikctl lighting send-colours"},
      {"lighting bogus --help", "usage: tarvikctl lighting show"},
      {"preview --help", "usage: tarvikctl preview EFFECT [--ticks N]"},
      {"preview 4 --png strip.png --help", "usage: tarvikctl preview EFFECT [--ticks N]"},
      {"preview 4 --png --help", "usage: tarvikctl preview EFFECT [--ticks N]"},
      {"sim --help", "usage: tarvikctl sim plug"},
      {"sim unplug --help", "usage: tarvikctl sim unplug"},
      {"sim gbank -h", "usage: tarvikctl sim gbank"},
      {"sim latency 50 --help", "usage: tarvikctl sim latency MS"},
      {"sim fault drop 3 --help", "usage: tarvikctl sim fault KIND [ARG] [ARG]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const testing::CommandRun run = Run(c.arguments, Keep::kStandardOutput);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out;
  }
  // The version is three dot-separated numbers and a newline.
  const testing::CommandRun version = Run("--version", Keep::kStandardOutput);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(tarvikctl \d+\.\d+\.\d+\n)")))
      << version.out;
  // None of the help or version runs may touch files, the simulator's state or its memory.
  ExpectNothingTouched();
}

// Each usage error exits 2 with one line on standard error starting as listed, and nothing on
// standard output.
TEST_F(TarvikctlTouchesNothing, UsageErrorsAreOneLineOnStandardError) {
  const struct {
    const char* arguments;
    const char* line_start;
  } cases[] = {
      {"", "tarvikctl: missing COMMAND"},
      {"--frobnicate", "tarvikctl: unknown option '--frobnicate'"},
      {"help nope", "tarvikctl: help: unknown command 'nope'"},
      {"new", "tarvikctl: new: missing FILE"},
      {"new a.tvk b.tvk", "tarvikctl: new: unexpected argument 'b.tvk'"},
      {"new ''", "tarvikctl: new: FILE must not be empty"},
      {"new -x", "tarvikctl: new: unknown option '-x' (put -- before a value that starts with -)"},
      {"read --out x.tvk", "tarvikctl: read: unknown option '--out'"},
      {"write -", "tarvikctl: write: unknown option '-'"},
      {"dump --help.tvk", "tarvikctl: dump: unknown option '--help.tvk'"},
      {"info --json=yes", "tarvikctl: info: option --json takes no value"},
      {"profile -1", "tarvikctl: profile: unknown option '-1'"},
      {"profile -- -1", "tarvikctl: profile: the profile must be 1, 2 or 3"},
      {"profile 0", "tarvikctl: profile: the profile must be 1, 2 or 3"},
      {"inof", "tarvikctl: unknown command 'inof' (did you mean info?)"},
      {"--verison", "tarvikctl: unknown option '--verison' (did you mean --version?)"},
      {"dump f --jsn", "tarvikctl: dump: unknown option '--jsn' (did you mean --json?)"},
      {"lighting colr 1,2,3", "tarvikctl: lighting: unknown command 'colr' (did you mean color?)"},
      {"lighting color 1,2", "tarvikctl: lighting colour: '1,2' is not a colour: R,G,B"},
      {"lighting paint Nope 1,2,3", "tarvikctl: lighting paint: 'Nope' is not a key (give its"},
      {"lighting report-rate 300", "tarvikctl: lighting report-rate: '300' is not 125, 250"},
      {"doctor now", "tarvikctl: doctor: unexpected argument 'now'"},
      {"lighting", "tarvikctl: lighting: expected one of show, effect,"},
      {"lighting frobnicate", "tarvikctl: lighting: unknown command 'frobnicate'"},
      {"lighting rename -dark-", "tarvikctl: lighting rename: unknown option '-dark-'"},
      {"lighting speed -1", "tarvikctl: lighting speed: unknown option '-1'"},
      {"lighting speed 9", "tarvikctl: lighting speed: '9' is not a number from 0 to 4"},
      {"lighting paint 40", "tarvikctl: lighting paint: missing COLOUR"},
      {"preview -4", "tarvikctl: preview: unknown option '-4'"},
      {"sim latency -5", "tarvikctl: sim latency: unknown option '-5'"},
      {"sim dump 'config unplug'", "tarvikctl: sim dump: 'config unplug' is not one word"},
      // One argument must not become a second control line.
      {"sim dump \"$(printf 'config\\nunplug')\"",
       "tarvikctl: sim dump: 'config?unplug' is not one word"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const testing::CommandRun error = Run(c.arguments, Keep::kStandardError);
    EXPECT_EQ(error.exit_code, 2);
    EXPECT_EQ(error.out.rfind(c.line_start, 0), 0u) << error.out;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(error.out.find('\n'), error.out.size() - 1) << error.out;
    // Run again capturing standard output, which must be empty.
    EXPECT_EQ(Run(c.arguments, Keep::kStandardOutput).out, "");
  }
  ExpectNothingTouched();
}

}  // namespace
}  // namespace tarvik
