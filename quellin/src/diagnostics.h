// Diagnostics on standard error, at the level set through Debug().
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quellin {

inline constexpr int kLogErrors = 1;
inline constexpr int kLogReports = 2;

int SetDebugLevel(int level);  // returns the previous level
int DebugLevel();

// printf-style; writes one line with the library's prefix when level is enabled.
void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogReport(const char* what, std::span<const uint8_t> report);

// The text of an errno value (thread-safe, unlike strerror).
[[nodiscard]] std::string ErrorText(int error_number);

}  // namespace quellin
