/*
 * Appends each traced report to a file as one line: a direction character, then each byte as a
 * space and two lowercase hex digits, so bytes 01 AB end the line as " 01 ab". With an empty path
 * nothing is opened and Write does nothing. The mutex keeps lines from different threads whole,
 * and each line is flushed at once.
 */
#include "simkbd/trace.h"

namespace simkbd {

std::string FormatTraceLine(TraceDirection direction, std::span<const uint8_t> report) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(2 + report.size() * 3 + 1);
  line += static_cast<char>(direction);
  for (std::size_t i = 0; i < report.size(); ++i) {
    line += ' ';
    line += kHex[report[i] >> 4];
    line += kHex[report[i] & 0x0F];
  }
  line += '\n';
  return line;
}

TraceWriter::TraceWriter(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

TraceWriter::~TraceWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceWriter::Write(TraceDirection direction, std::span<const uint8_t> report) {
  if (file_ == nullptr) return;
  const std::string line = FormatTraceLine(direction, report);
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace simkbd
