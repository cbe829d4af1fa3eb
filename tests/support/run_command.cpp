/*
 * Runs the command through popen with stderr joined to stdout, reads everything until end of file,
 * and returns the exit code, or -1 unless it exited normally.
 */
#include "support/run_command.h"

#include <stdio.h>
#include <sys/wait.h>

namespace tarvik::testing {

CommandRun RunCommand(const std::string& shell_command) {
  const std::string command = shell_command + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "popen failed"};
  std::string out;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr)
    out += buffer;
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace tarvik::testing
