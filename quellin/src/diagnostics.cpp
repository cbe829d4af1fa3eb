#include "diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "simkbd/trace.h"

namespace quellin {
namespace {
std::atomic<int> g_level{0};
}

int SetDebugLevel(int level) {
  return g_level.exchange(level);
}

int DebugLevel() {
  return g_level.load(std::memory_order_relaxed);
}

void Log(int level, const char* format, ...) {
  if (DebugLevel() < level) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fprintf(stderr, "quellin: %s\n", text);
}

void LogReport(const char* what, std::span<const uint8_t> report) {
  if (DebugLevel() < kLogReports) return;
  // The trace line format reads well on a terminal too; drop its direction mark.
  std::string line = simkbd::FormatTraceLine(simkbd::TraceDirection::kToKeyboard, report);
  std::fprintf(stderr, "quellin: %s%s", what, line.c_str() + 1);
}

std::string ErrorText(int error_number) {
  char buffer[128];
  // The GNU strerror_r returns the text, in buffer or in a static table.
  return strerror_r(error_number, buffer, sizeof buffer);
}

}  // namespace quellin
