/*
 * Appends report and problem lines to a trace file, and does nothing when the path was empty or
 * the file could not be opened. Writes are serialized by a mutex and flushed line by line, so the
 * file is current even if the process stops. HexBytes reuses the trace format to get only the hex
 * text.
 */
#include "trace_file.h"

namespace quellin {

TraceFile::TraceFile(const std::string& path) {
  if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

TraceFile::~TraceFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceFile::Report(simkbd::TraceDirection direction, std::span<const uint8_t> report) {
  if (file_ != nullptr) WriteLine(simkbd::FormatTraceLine(direction, report));
}

void TraceFile::Problem(const std::string& text) {
  if (file_ != nullptr) WriteLine("! " + text + "\n");
}

void TraceFile::WriteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

std::string HexBytes(std::span<const uint8_t> report) {
  // The report line without its direction mark, its space and its newline.
  std::string line = simkbd::FormatTraceLine(simkbd::TraceDirection::kToKeyboard, report);
  // Drops the first two characters (the mark and the space) and the final newline, taking size
  // minus 3 characters from index 2.
  return line.substr(2, line.size() > 3 ? line.size() - 3 : 0);
}

}  // namespace quellin
