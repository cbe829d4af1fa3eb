// tarvikctl's subcommands. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace tarvik::ctl {

using Args = std::vector<std::string>;

int RunInfo(const Args& args);
int RunSim(const Args& args);
int RunNew(const Args& args);
int RunCheck(const Args& args);
int RunDump(const Args& args);
int RunRead(const Args& args);
int RunWrite(const Args& args);
int RunProfile(const Args& args);

}  // namespace tarvik::ctl
