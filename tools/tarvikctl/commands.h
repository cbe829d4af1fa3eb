// tarvikctl's subcommands. Each file of a subcommand registers it with TARVIKCTL_COMMAND;
// main() looks the name up and prints the usage lines of all of them.
#pragma once

#include <string>
#include <vector>

namespace tarvik::ctl {

using Args = std::vector<std::string>;
// Takes the arguments after the subcommand's name; returns the exit code.
using CommandFunction = int (*)(const Args& args);

struct Command {
  const char* name;
  const char* usage;  // lines of "  NAME ARGS    what it does", each ending in a newline
  CommandFunction run;
  int order;  // place in the help text
};

// Registers a command; returns true so that it can initialise a static.
bool RegisterCommand(const Command& command);
const std::vector<Command>& RegisteredCommands();

}  // namespace tarvik::ctl

#define TARVIKCTL_COMMAND_JOIN2(a, b) a##b
#define TARVIKCTL_COMMAND_JOIN(a, b) TARVIKCTL_COMMAND_JOIN2(a, b)
#define TARVIKCTL_COMMAND(name, order, usage, function)                              \
  [[maybe_unused]] static const bool TARVIKCTL_COMMAND_JOIN(registered_, __LINE__) = \
      ::tarvik::ctl::RegisterCommand({name, usage, function, order})
