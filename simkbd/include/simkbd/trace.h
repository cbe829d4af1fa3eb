// The frame trace shared by tarvik-simkbd (--trace) and libQuellin (QUELLIN_TRACE).
// One report a line: "> " for a report to the keyboard, "< " for one from it, then the
// report's bytes as two-digit lowercase hex separated by single spaces.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>

namespace simkbd {

enum class TraceDirection : char { kToKeyboard = '>', kFromKeyboard = '<' };

std::string FormatTraceLine(TraceDirection direction, std::span<const uint8_t> report);

// Appends lines to a file; safe to call from several threads. A writer whose file cannot
// be opened stays disabled and costs nothing.
class TraceWriter {
 public:
  TraceWriter() = default;
  explicit TraceWriter(const std::string& path);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  bool enabled() const { return file_ != nullptr; }
  void Write(TraceDirection direction, std::span<const uint8_t> report);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

}  // namespace simkbd
