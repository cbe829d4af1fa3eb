/*
 * Splits buffered control input into lines, drops a trailing carriage return, and turns any line
 * longer than kMaxControlLine into one flagged result that carries no text.
 */
#include "simkbd/control_lines.h"

namespace simkbd {

std::optional<ControlInput> ControlLineReader::Next() {
  for (;;) {
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) {
      if (skipping_) {
        buffer_.clear();
      } else if (buffer_.size() > kMaxControlLine) {
        buffer_.clear();
        skipping_ = true;
        return ControlInput{true, {}};
      }
      return std::nullopt;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (skipping_) {
      skipping_ = false;  // the end of a line already answered
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxControlLine) return ControlInput{true, {}};
    return ControlInput{false, std::move(line)};
  }
}

}  // namespace simkbd
