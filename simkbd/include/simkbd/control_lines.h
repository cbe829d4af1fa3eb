// Splits what arrives on the control socket into command lines. The server feeds it from the
// socket; tests and the fuzzer feed it plain bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace simkbd {

inline constexpr std::size_t kMaxControlLine = 256;

struct ControlInput {
  bool too_long = false;  // a line over kMaxControlLine: answered once, its text dropped
  std::string line;       // without "\n" or "\r\n"
};

class ControlLineReader {
 public:
  void Append(std::string_view bytes) { buffer_ += bytes; }
  // The next line, or nullopt until one is complete. An over-long line is reported as soon
  // as it is known to be too long, and the rest of it up to its line end is then skipped.
  [[nodiscard]] std::optional<ControlInput> Next();

 private:
  std::string buffer_;
  bool skipping_ = false;
};

}  // namespace simkbd
