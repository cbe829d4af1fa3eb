// Small output helpers shared by tarvikctl's subcommands.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik::ctl {

// Exit codes: 0 success, 1 the operation failed (no usable device library, a refused write), 2
// wrong usage, 3 no keyboard was found.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoKeyboard = 3;

// The common options of this run (--quiet, --verbose), set once before the command runs.
struct RunOptions {
  bool quiet = false;
  bool verbose = false;
};
void SetRunOptions(const RunOptions& options);
[[nodiscard]] const RunOptions& CurrentRunOptions();

// The one line that says what a command changed, on standard output; --quiet silences it.
void SayChanged(const std::string& line);

// "no keyboard found: <cause>" with the hint to run doctor; kExitNoKeyboard.
int FailNoKeyboard(const std::string& cause);

// Lowercase hex, no separators.
std::string Hex(std::span<const uint8_t> bytes);

// Prints "tarvikctl: <reason>" on standard error and returns code.
int Fail(int code, const std::string& reason);

// A usage error of a command ("lighting rename"): one line naming the problem, kExitUsage.
int FailUsage(const std::string& command, const std::string& problem);

}  // namespace tarvik::ctl
