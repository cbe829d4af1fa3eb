// tarvikctl's subcommands. Each file of a subcommand registers it with TARVIKCTL_COMMAND;
// main() looks the name up, parses the arguments with the command's syntax, prints help
// when it is asked for, and only then runs the command.
#pragma once

#include <vector>

#include "argument_parser.h"

namespace tarvik::ctl {

// Takes the parsed arguments after the subcommand's name; returns the exit code.
using CommandFunction = int (*)(const ParsedArgs& args);

struct Command {
  const char* name = "";
  int order = 0;           // place in the overall usage
  const char* usage = "";  // lines of "  NAME ARGS    what it does", each ending in a newline
  // What `tarvikctl NAME --help` shows below the synopsis; the usage lines when null.
  const char* help = nullptr;
  Syntax syntax;
  CommandFunction run = nullptr;
};

// Registers a command; returns true so that it can initialise a static.
bool RegisterCommand(const Command& command);
const std::vector<Command>& RegisteredCommands();
// The registered command of that name, or null.
[[nodiscard]] const Command* FindCommand(std::string_view name);

}  // namespace tarvik::ctl

#define TARVIKCTL_COMMAND_JOIN2(a, b) a##b
#define TARVIKCTL_COMMAND_JOIN(a, b) TARVIKCTL_COMMAND_JOIN2(a, b)
// TARVIKCTL_COMMAND({.name = "new", .order = 20, .usage = "...", .syntax = {...}, .run = RunNew})
#define TARVIKCTL_COMMAND(...)                                                       \
  [[maybe_unused]] static const bool TARVIKCTL_COMMAND_JOIN(registered_, __LINE__) = \
      ::tarvik::ctl::RegisterCommand(::tarvik::ctl::Command __VA_ARGS__)
