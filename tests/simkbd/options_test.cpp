// tarvik-simkbd's command line: parsed in-process, and the program's exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "simkbd/options.h"
#include "support/run_command.h"
#include "support/sim_process.h"
#include "temp_folder.h"

namespace simkbd {
namespace {

// The default socket path is set here so ValuesAndDefaults can see that it survives when --socket
// is absent.
CommandLine Parse(std::vector<std::string_view> arguments) {
  Options defaults;
  defaults.socket_path = "default.sock";
  return ParseCommandLine(arguments, defaults);
}

// Help and version win over any error wherever they appear, and help wins over version. An
// argument starting with "-", even "-" or "-1", is not taken as a value. Out-of-range or
// non-numeric latencies get a different message. Only the start of each error message is compared.
TEST(SimKbdOptions, ActionsAndErrors) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    std::string error;  // for usage errors: the start of the message
  } cases[] = {
      {{"--help"}, Action::kHelp, ""},
      {{"--memory", "m", "--latency-ms", "x", "-h"}, Action::kHelp, ""},
      {{"--bogus", "--help", "--version"}, Action::kHelp, ""},
      {{"--memory", "m", "--version"}, Action::kVersion, ""},
      {{"--version", "--latency-ms"}, Action::kVersion, ""},
      {{"--memory", "--help"},
       Action::kUsageError,
       "--memory needs a value, not the option --help"},
      {{"--memory", "m", "--trace", "-"}, Action::kUsageError, "--trace needs a value"},
      {{"--memory"}, Action::kUsageError, "--memory needs a value"},
      {{"--memory", ""}, Action::kUsageError, "--memory needs a value that is not empty"},
      {{}, Action::kUsageError, "--memory FILE is required"},
      {{"--trace", "t"}, Action::kUsageError, "--memory FILE is required"},
      {{"--memory", "m", "--latency-ms", "-1"}, Action::kUsageError, "--latency-ms needs a value"},
      {{"--memory", "m", "--latency-ms", "60001"}, Action::kUsageError, "--latency-ms takes"},
      {{"--memory", "m", "--latency-ms", "5ms"}, Action::kUsageError, "--latency-ms takes"},
      {{"--memory", "m", "--frobnicate"}, Action::kUsageError, "unknown option --frobnicate"},
      {{"--memory", "m", "extra"}, Action::kUsageError, "unexpected argument extra"},
  };
  for (const auto& c : cases) {
    std::string joined;
    // Arguments joined with spaces for SCOPED_TRACE.
    for (const auto argument : c.arguments)
      joined += std::string(argument) + " ";
    SCOPED_TRACE(joined);
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::kUsageError) {
      // rfind(prefix, 0) == 0 is true only when line.error starts with the expected text.
      EXPECT_EQ(line.error.rfind(c.error, 0), 0u) << line.error;
    }
  }
}

// Repeated options keep the last value. A latency of 0 is accepted, and 1 is the default.
TEST(SimKbdOptions, ValuesAndDefaults) {
  const CommandLine line = Parse(
      {"--memory", "a", "--trace", "t", "--latency-ms", "0", "--memory", "b", "--socket", "s"});
  ASSERT_EQ(line.action, Action::kRun) << line.error;
  EXPECT_EQ(line.options.memory_path, "b") << "the last one counts";
  EXPECT_EQ(line.options.trace_path, "t");
  EXPECT_EQ(line.options.latency_ms, 0);
  EXPECT_EQ(line.options.socket_path, "s");

  const CommandLine plain = Parse({"--memory", "m"});
  EXPECT_EQ(plain.options.socket_path, "default.sock");
  EXPECT_EQ(plain.options.latency_ms, 1);
}

std::string Program() {
  // The program is expected in the folder of the test binaries.
  return tarvik::testing::BinaryFolder() + "/tarvik-simkbd";
}

// Exit codes: 0 for help and version, 2 for usage errors, and 1 for a failure at run time, here a
// directory given as the memory file. The error cases find their messages in run.out. For help,
// standard error is dropped in a subshell, so a match there proves the text went to standard
// output.
TEST(SimKbdOptions, ProgramExitCodes) {
  tarvik::testing::TempFolder folder;
  const std::string memory = folder.path() + "/memory.bin";
  const std::string socket = folder.path() + "/keyboard.sock";
  // Help and version go to standard output alone; messages of failures to standard error.
  const struct {
    std::string arguments;
    int exit_code;
    std::string output;  // a piece of what it prints
    bool only_stdout;
  } cases[] = {
      {"--help", 0, "usage: tarvik-simkbd --memory FILE", true},
      {"--memory " + memory + " --socket " + socket + " -h", 0, "--latency-ms N", true},
      {"--memory --help", 2, "--memory needs a value", false},
      {"--latency-ms 5", 2, "--memory FILE is required", false},
      {"--memory " + folder.path() + " --socket " + socket, 1, "a directory, not a memory file",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command = Program() + " " + c.arguments;
    const auto run =
        tarvik::testing::RunCommand(c.only_stdout ? "(" + command + " 2>/dev/null)" : command);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
  }
  // Standard output must be exactly the name, the version and one newline.
  const auto version = tarvik::testing::RunCommand("(" + Program() + " --version 2>/dev/null)");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "tarvik-simkbd " TARVIK_VERSION "\n");
  // The help cases named both memory and socket, so neither existing shows -h exits before
  // creating files.
  EXPECT_FALSE(std::filesystem::exists(memory)) << "help does nothing else";
  EXPECT_FALSE(std::filesystem::exists(socket));
}

}  // namespace
}  // namespace simkbd
