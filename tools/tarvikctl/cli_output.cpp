/*
 * Shared output helpers: lowercase hex, error lines on standard error that hand back an exit code,
 * and the run-wide RunOptions that SayChanged reads.
 */
#include "cli_output.h"

#include <cstdio>

namespace tarvik::ctl {

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // The high nibble comes first, so 0xAB becomes "ab".
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

int Fail(int code, const std::string& reason) {
  std::fprintf(stderr, "tarvikctl: %s\n", reason.c_str());
  // Returning the code lets callers write "return Fail(...)".
  return code;
}

namespace {
// This is process-wide state, so SetRunOptions must run before a command prints its change line.
RunOptions g_run_options;
}  // namespace

void SetRunOptions(const RunOptions& options) {
  g_run_options = options;
}

const RunOptions& CurrentRunOptions() {
  return g_run_options;
}

void SayChanged(const std::string& line) {
  if (!g_run_options.quiet) std::printf("%s\n", line.c_str());
}

int FailNoKeyboard(const std::string& cause) {
  return Fail(kExitNoKeyboard,
              "no keyboard found: " + cause + " (run 'tarvikctl doctor' to see why)");
}

int FailUsage(const std::string& command, const std::string& problem) {
  return Fail(kExitUsage, command + ": " + problem);
}

}  // namespace tarvik::ctl
