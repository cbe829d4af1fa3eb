// The client side of the simulated keyboard's control socket (see wire.h).
#pragma once

#include <string>

namespace simkbd {

// Sends one command line and returns the reply line without its newline, or
// "error <reason>" when the socket cannot be reached or does not answer within timeout_ms.
std::string SendControlLine(const std::string& control_socket, const std::string& line,
                            int timeout_ms = 5000);

}  // namespace simkbd
