// Small output helpers shared by tarvikctl's subcommands.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik::ctl {

// Exit codes: 0 success, 1 the operation failed (no keyboard, no usable device library), 2 wrong
// usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Lowercase hex, no separators.
std::string Hex(std::span<const uint8_t> bytes);

// Prints "tarvikctl: <reason>" on standard error and returns code.
int Fail(int code, const std::string& reason);

// A usage error of a command ("lighting rename"): one line naming the problem, kExitUsage.
int FailUsage(const std::string& command, const std::string& problem);

}  // namespace tarvik::ctl
