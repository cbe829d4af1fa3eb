/*
 * Keeps the process-wide list of commands that TARVIKCTL_COMMAND statics add during static
 * initialisation, ordered by order, and finds commands by exact name.
 */
#include "commands.h"

#include <algorithm>

namespace tarvik::ctl {
namespace {
std::vector<Command>& Registry() {
  // A function-local static is built on first use, so registrations from other files' initialisers
  // find it ready whatever order those files are initialised in.
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

bool RegisterCommand(const Command& command) {
  auto& commands = Registry();
  commands.push_back(command);
  // Stable sorting keeps commands with equal order in the order they were registered.
  std::stable_sort(commands.begin(), commands.end(),
                   [](const Command& a, const Command& b) { return a.order < b.order; });
  return true;
}

const std::vector<Command>& RegisteredCommands() {
  return Registry();
}

const Command* FindCommand(std::string_view name) {
  const auto& commands = Registry();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [&](const Command& command) { return command.name == name; });
  return found == commands.end() ? nullptr : &*found;
}

}  // namespace tarvik::ctl
