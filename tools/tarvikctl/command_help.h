// The help texts of tarvikctl: the overall usage and each command's (and verb's) help page,
// and the help command.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"

namespace tarvik::ctl {

// "usage: tarvikctl COMMAND [ARGS]" and every command's usage lines.
void PrintOverallUsage(std::FILE* out);

// The synopsis made from the command's syntax (one line per verb), then its help text; for a
// verb, the verb's synopsis and summary.
[[nodiscard]] std::string CommandHelp(const Command& command, std::string_view verb);

}  // namespace tarvik::ctl
