/*
 * Builds help text from the registered commands and their declared syntax. PrintOverallUsage joins
 * every command's usage lines with a fixed footer. CommandHelp builds synopses through Synopsis
 * and switches to a verb's page when FindVerb recognises the verb name. RunHelp serves "help
 * [COMMAND]", which registers itself with order 95 among the other commands.
 */
#include "command_help.h"

#include "cli_output.h"

namespace tarvik::ctl {
namespace {

constexpr char kFooter[] =
    "\nEvery command takes -h or --help for its own help, -q (--quiet) to leave out the line\n"
    "that says what it changed, and -v (--verbose) to print the frames exchanged with the\n"
    "keyboard on standard error (the lines QUELLIN_TRACE=FILE writes). A value that starts\n"
    "with '-' goes after '--': tarvikctl lighting rename -- -dark-\n"
    "\n"
    "Exit codes: 0 done, 1 failed, 2 wrong usage, 3 no keyboard found (info, doctor).\n"
    "No keyboard found? Run 'tarvikctl doctor'.\n";

std::string VerbHelp(const Command& command, const Verb& verb) {
  // The path includes the verb, e.g. "lighting rename", for both the synopsis and the example
  // line; the example line is printed even with no example arguments.
  const std::string path = std::string(command.name) + " " + std::string(verb.name);
  std::string text = "usage: " + Synopsis(path, verb.syntax) + "\n";
  if (!verb.summary.empty()) text += "\n" + std::string(verb.summary) + "\n";
  if (!verb.alias.empty()) text += "\nAlso written: " + std::string(verb.alias) + "\n";
  text += "\nexample: tarvikctl " + path;
  if (!verb.example.empty()) text += " " + std::string(verb.example);
  return text + "\n";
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
  // An empty or unknown verb name finds no verb and falls through to the command's general page.
  if (const Verb* verb = FindVerb(command.syntax, verb_name)) return VerbHelp(command, *verb);
  std::string text;
  if (command.syntax.verbs.empty()) {
    text = "usage: " + Synopsis(command.name, command.syntax) + "\n";
  } else {
    for (const Verb& verb : command.syntax.verbs) {
      // The first synopsis starts with "usage: ", and later ones are indented seven spaces to line
      // up under it.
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
    // Always the command's general page; the syntax allows only one positional, so no verb can
    // follow COMMAND here.
    std::fputs(CommandHelp(*command, {}).c_str(), stdout);
  }
  // A failed flush, such as on a closed pipe, becomes kExitFailed.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

TARVIKCTL_COMMAND({.name = "help",
                   .order = 95,
                   .usage = "  help [COMMAND]         this text, or a command's help\n",
                   .syntax = {.positionals = {"COMMAND"}, .optional_positionals = 1},
                   .run = RunHelp});

}  // namespace tarvik::ctl
