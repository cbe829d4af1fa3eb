// Splits what a host sends on the device socket into wire messages (wire.h). The server feeds
// it from the socket; tests and the fuzzer feed it plain bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "simkbd/wire.h"

namespace simkbd {

struct HostMessage {
  WireType type = WireType::kOutput;
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> payload;
};

class DeviceStreamReader {
 public:
  // Bytes after a broken stream are ignored.
  void Append(std::span<const uint8_t> bytes);
  // The next whole message, or nullopt while its bytes are still missing or once the stream
  // is broken.
  [[nodiscard]] std::optional<HostMessage> Next();
  // A wrong magic, an unknown type or a length over the maximum: the stream cannot be
  // resynchronised, so the connection has to close.
  bool broken() const { return broken_; }
  // Bytes of an unfinished message.
  std::size_t pending() const { return buffer_.size() - start_; }

 private:
  std::vector<uint8_t> buffer_;
  std::size_t start_ = 0;  // the first byte not yet taken
  bool broken_ = false;
};

}  // namespace simkbd
