// The folder that holds the running program, without a trailing slash. The device library,
// and later Skins/ and Help/, are looked up beside the program.
#pragma once

#include <string>

namespace tarvik::platform {

std::string ProgramFolder();

}  // namespace tarvik::platform
