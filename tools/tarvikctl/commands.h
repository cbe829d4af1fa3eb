// tarvikctl's subcommands. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace tarvik::ctl {

using Args = std::vector<std::string>;

int RunInfo(const Args& args);
int RunSim(const Args& args);

}  // namespace tarvik::ctl
