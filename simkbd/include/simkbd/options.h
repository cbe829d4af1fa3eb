// tarvik-simkbd's command line.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace simkbd {

inline constexpr int kMaxLatencyMs = 60'000;

struct Options {
  std::string memory_path;
  std::string trace_path;
  std::string socket_path;
  int latency_ms = 1;
};

enum class Action { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kRun;
  Options options;
  std::string error;  // for kUsageError: what is wrong, naming the argument
};

// The arguments after the program name. -h or --help anywhere wins over everything else, then
// --version; an option that takes a value takes the next argument, which must not start
// with '-'.
[[nodiscard]] CommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                                           Options defaults);

[[nodiscard]] std::string_view UsageLine();
[[nodiscard]] std::string HelpText();
[[nodiscard]] std::string VersionLine();

}  // namespace simkbd
