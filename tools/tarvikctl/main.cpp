// tarvikctl: the command line over Tarvik's core, for scripts, power users and tests.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli_output.h"
#include "command_help.h"
#include "commands.h"

namespace tarvik::ctl {
namespace {

bool IsHelp(const std::string& arg) {
  return arg == "-h" || arg == "--help";
}

// Compares the argument with both the long and the short spelling of each entry. Returns a pointer
// into kCommonOptions, or null.
const Option* CommonOption(const std::string& arg) {
  const auto found =
      std::find_if(kCommonOptions.begin(), kCommonOptions.end(),
                   [&](const Option& o) { return arg == o.name || arg == o.short_name; });
  return found == kCommonOptions.end() ? nullptr : &*found;
}

// A failed flush of standard output, such as writing into a closed pipe, turns into kExitFailed,
// so lost output is not reported as success.
int Flushed() {
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

// A name starting with '-' counts as an option, and the suggestions come only from "--help" and
// "--version". Any other name is compared with the registered command names.
int UnknownCommand(const std::string& name) {
  const bool option = !name.empty() && name[0] == '-';
  std::vector<std::string_view> candidates{"--help", "--version"};
  if (!option) {
    candidates.clear();
    for (const Command& command : RegisteredCommands())
      candidates.emplace_back(command.name);
  }
  return Fail(kExitUsage, (option ? "unknown option " : "unknown command ") + Quoted(name) +
                              DidYouMean(name, candidates) + " (try --help)");
}

int Run(Args all) {
  // The common options may also come before the command: tarvikctl -q lighting effect 4.
  Args leading;
  // Leading common options are taken off here so the command name can be found. They are put back
  // before parsing.
  while (!all.empty() && CommonOption(all[0]) != nullptr) {
    leading.push_back(all[0]);
    all.erase(all.begin());
  }
  if (all.empty()) return Fail(kExitUsage, "missing COMMAND (try --help)");
  const std::string& name = all[0];
  Args args(all.begin() + 1, all.end());
  // Help and --version are answered before any command lookup, so leading options are dropped for
  // them.
  if (IsHelp(name)) {
    PrintOverallUsage(stdout);
    return Flushed();
  }
  if (name == "--version") {
    if (!args.empty()) return FailUsage(name, "unexpected argument " + Quoted(args[0]));
    std::printf("tarvikctl %s\n", TARVIK_VERSION);
    return Flushed();
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) return UnknownCommand(name);
  // Reinserting at the front lets the command's parser see "tarvikctl -q lighting effect 4"
  // exactly like "tarvikctl lighting -q effect 4".
  args.insert(args.begin(), leading.begin(), leading.end());
  const ParseResult parsed = Parse(command->name, command->syntax, args);
  // A help request wins over a parse error, so "--help" still works next to a wrong argument.
  if (parsed.args.help) {
    std::fputs(CommandHelp(*command, parsed.args.verb).c_str(), stdout);
    return Flushed();
  }
  if (!parsed.error.empty()) return FailUsage(parsed.args.path, parsed.error);
  // The run options are set before the command runs, so code it calls (such as OpenLink's
  // --verbose tracing) sees them.
  SetRunOptions({.quiet = parsed.args.Has("--quiet"), .verbose = parsed.args.Has("--verbose")});
  return command->run(parsed.args);
}

}  // namespace
}  // namespace tarvik::ctl

int main(int argc, char** argv) {
  return tarvik::ctl::Run(tarvik::ctl::Args(argv + 1, argv + argc));
}
