/*
 * Parses the command line into Options and an action, and supplies the usage, help and version
 * texts. ParseCommandLine walks the arguments once: it records help and version requests and
 * stores option values through Store. It then picks the action, with help taking precedence over
 * version and version over a usage error. Only the first error is kept, and --memory must end up
 * non-empty.
 */
#include "simkbd/options.h"

#include <charconv>

namespace simkbd {
namespace {

constexpr std::string_view kUsage =
    "usage: tarvik-simkbd --memory FILE [--socket PATH] [--trace FILE] [--latency-ms N]\n";

constexpr std::string_view kHelpAfterUsage =
    "\n"
    "The simulated keyboard: while it runs, the keyboard is plugged in.\n"
    "\n"
    "  --memory FILE     the keyboard's memory between runs; created when missing. A file\n"
    "                    that is not a memory file is refused and left untouched; a damaged\n"
    "                    one is kept as FILE.corrupt (or FILE.corrupt.N) and started afresh.\n"
    "  --socket PATH     the device socket (default: $QUELLIN_SIM_SOCKET, else\n"
    "                    $XDG_RUNTIME_DIR/tarvik-simkbd.sock); the control socket is PATH.ctl\n"
    "  --trace FILE      appends every report to FILE, one a line\n"
    "  --latency-ms N    delay per direction in milliseconds, 0..60000 (default 1)\n"
    "  -h, --help        shows this help\n"
    "  --version         shows the version\n"
    "\n"
    "Control commands, one line each on PATH.ctl (or through 'tarvikctl sim'):\n"
    "  plug | unplug | gbank | notify CODE | latency MS | status | dump AREA\n"
    "  fault drop N | fault echo N | fault refuse ff|fe N | fault disconnect N\n"
    "  fault late MS N | fault clear\n"
    "  AREA: config layout keytable0 keytable1 keytable2 macros lighting colours\n"
    "\n"
    "Exit status: 0 after SIGTERM or SIGINT, 1 on a failure, 2 on a usage error.\n";

bool IsHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

bool TakesValue(std::string_view name) {
  return name == "--memory" || name == "--trace" || name == "--socket" || name == "--latency-ms";
}

// Stores the value of a known option; false with a message when it is not acceptable.
bool Store(std::string_view name, std::string_view value, Options& options, std::string& error) {
  // An empty value is refused for every option, for example --trace "".
  if (value.empty()) {
    error = std::string(name) + " needs a value that is not empty";
    return false;
  }
  if (name == "--latency-ms") {
    int ms = -1;
    // from_chars must consume the whole text: "12ms" stops at 'm' and fails, a leading '+' is
    // rejected, and a number too large for int returns an error.
    const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), ms);
    if (result != std::errc() || end != value.data() + value.size() || ms < 0 ||
        ms > kMaxLatencyMs) {
      error =
          "--latency-ms takes 0.." + std::to_string(kMaxLatencyMs) + ", not " + std::string(value);
      return false;
    }
    options.latency_ms = ms;
  } else if (name == "--memory") {
    options.memory_path = value;
  } else if (name == "--trace") {
    options.trace_path = value;
  } else {
    options.socket_path = value;
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments, Options defaults) {
  CommandLine line;
  // Default values stay unless an option replaces them, and a repeated option keeps its last
  // value: --memory a --memory b gives b.
  line.options = std::move(defaults);
  bool help = false;
  bool version = false;
  const auto fail = [&](std::string error) {
    if (line.error.empty()) line.error = std::move(error);  // the first one is reported
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (IsHelp(argument)) {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (!TakesValue(argument)) {
      fail(argument.starts_with('-') ? "unknown option " + std::string(argument)
                                     : "unexpected argument " + std::string(argument));
    } else if (i + 1 == arguments.size()) {
      fail(std::string(argument) + " needs a value");
    } else {
      const std::string_view value = arguments[++i];
      std::string error;
      // A value beginning with '-' is refused, so --latency-ms -5 reports the option -5; that
      // argument is still consumed rather than parsed as an option.
      if (value.starts_with('-')) {
        fail(std::string(argument) + " needs a value, not the option " + std::string(value));
      } else if (!Store(argument, value, line.options, error)) {
        fail(std::move(error));
      }
    }
  }
  // Checked only when no earlier error was found, so the first mistake is the one reported.
  if (line.error.empty() && line.options.memory_path.empty()) fail("--memory FILE is required");

  // Help takes precedence over version and over any error, so --help --bogus still prints help;
  // with none of the three, the action stays as CommandLine starts it.
  if (help) {
    line.action = Action::kHelp;
  } else if (version) {
    line.action = Action::kVersion;
  } else if (!line.error.empty()) {
    line.action = Action::kUsageError;
  }
  return line;
}

std::string_view UsageLine() {
  return kUsage;
}

std::string HelpText() {
  // The help text repeats the usage line first.
  return std::string(kUsage) + std::string(kHelpAfterUsage);
}

std::string VersionLine() {
  return std::string("tarvik-simkbd ") + TARVIK_VERSION + "\n";
}

}  // namespace simkbd
