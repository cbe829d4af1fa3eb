// tarvikctl: the command line over Tarvik's core, for scripts, power users and tests.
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

int Flushed() {
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

int Run(const Args& all) {
  if (all.empty()) return Fail(kExitUsage, "missing COMMAND (try --help)");
  const std::string& name = all[0];
  const Args args(all.begin() + 1, all.end());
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
  if (command == nullptr) {
    const bool option = !name.empty() && name[0] == '-';
    return Fail(kExitUsage,
                (option ? "unknown option " : "unknown command ") + Quoted(name) + " (try --help)");
  }
  const ParseResult parsed = Parse(command->name, command->syntax, args);
  if (parsed.args.help) {
    std::fputs(CommandHelp(*command, parsed.args.verb).c_str(), stdout);
    return Flushed();
  }
  if (!parsed.error.empty()) return FailUsage(parsed.args.path, parsed.error);
  return command->run(parsed.args);
}

}  // namespace
}  // namespace tarvik::ctl

int main(int argc, char** argv) {
  return tarvik::ctl::Run(tarvik::ctl::Args(argv + 1, argv + argc));
}
