#include "command_help.h"

#include "cli_output.h"

namespace tarvik::ctl {
namespace {

constexpr char kFooter[] =
    "\nEvery command takes -h or --help for its own help. A value that starts with '-' goes\n"
    "after '--': tarvikctl lighting rename -- -dark-\n";

std::string VerbHelp(const Command& command, const Verb& verb) {
  std::string text =
      "usage: " + Synopsis(std::string(command.name) + " " + std::string(verb.name), verb.syntax) +
      "\n";
  if (!verb.summary.empty()) text += "\n" + std::string(verb.summary) + "\n";
  return text;
}

}  // namespace

void PrintOverallUsage(std::FILE* out) {
  std::fputs("usage: tarvikctl COMMAND [ARGS]\n", out);
  for (const Command& command : RegisteredCommands()) {
    std::fputs(command.usage, out);
  }
  std::fputs("  --version              tarvikctl's version\n", out);
  std::fputs(kFooter, out);
}

std::string CommandHelp(const Command& command, std::string_view verb_name) {
  if (const Verb* verb = FindVerb(command.syntax, verb_name)) return VerbHelp(command, *verb);
  std::string text;
  if (command.syntax.verbs.empty()) {
    text = "usage: " + Synopsis(command.name, command.syntax) + "\n";
  } else {
    for (const Verb& verb : command.syntax.verbs) {
      text += text.empty() ? "usage: " : "       ";
      text += Synopsis(std::string(command.name) + " " + std::string(verb.name), verb.syntax);
      text += "\n";
    }
  }
  text += "\n";
  text += command.help != nullptr ? command.help : command.usage;
  return text;
}

int RunHelp(const ParsedArgs& args) {
  if (args.positionals.empty()) {
    PrintOverallUsage(stdout);
  } else {
    const Command* command = FindCommand(args.positionals[0]);
    if (command == nullptr) {
      return FailUsage(args.path,
                       "unknown command " + Quoted(args.positionals[0]) + " (try --help)");
    }
    std::fputs(CommandHelp(*command, {}).c_str(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

TARVIKCTL_COMMAND({.name = "help",
                   .order = 95,
                   .usage = "  help [COMMAND]         this text, or a command's help\n",
                   .syntax = {.positionals = {"COMMAND"}, .optional_positionals = 1},
                   .run = RunHelp});

}  // namespace tarvik::ctl
