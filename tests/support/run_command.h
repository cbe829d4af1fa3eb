// Runs a shell command and collects its exit code and its output (stdout and stderr).
#pragma once

#include <string>

namespace tarvik::testing {

struct CommandRun {
  int exit_code;    // -1 when it did not exit normally
  std::string out;  // standard output and standard error, interleaved
};

CommandRun RunCommand(const std::string& shell_command);

}  // namespace tarvik::testing
