// The control socket's commands, one text line each (see wire.h for the list).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "simkbd/keyboard.h"

namespace simkbd {

inline constexpr std::size_t kMaxControlLine = 256;

// Runs one line (without its newline) and returns the reply line (without newline):
// "ok[ detail]" or "error <reason>".
std::string RunControlCommand(SimKeyboard& keyboard, std::string_view line);

}  // namespace simkbd
