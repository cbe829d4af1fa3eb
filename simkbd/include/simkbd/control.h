// The control socket's commands, one text line each (see wire.h for the list).
#pragma once

#include <string>
#include <string_view>

#include "simkbd/control_lines.h"
#include "simkbd/keyboard.h"

namespace simkbd {

// Runs one line (without its newline) and returns the reply line (without newline):
// "ok[ detail]" or "error <reason>".
[[nodiscard]] std::string RunControlCommand(SimKeyboard& keyboard, std::string_view line);

}  // namespace simkbd
