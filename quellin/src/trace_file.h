// The frame trace of QUELLIN_TRACE: the report lines of simkbd/trace.h ("> " and "< "), and
// problem lines that start with "! ", which readers of report lines skip.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>

#include "simkbd/trace.h"

namespace quellin {

class TraceFile {
 public:
  // Appends to path; an empty path or a file that cannot be opened disables the trace.
  explicit TraceFile(const std::string& path);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  void Report(simkbd::TraceDirection direction, std::span<const uint8_t> report);
  // One line: "! " and the text.
  void Problem(const std::string& text);

 private:
  void WriteLine(const std::string& line);

  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

// The report's bytes as the trace writes them: lowercase hex pairs separated by spaces.
std::string HexBytes(std::span<const uint8_t> report);

}  // namespace quellin
