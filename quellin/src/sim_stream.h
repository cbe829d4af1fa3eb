// The host side of the simulated keyboard's device socket protocol (simkbd/wire.h): framing
// of outgoing messages and strict parsing of incoming ones.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "simkbd/wire.h"

namespace quellin {

struct WireMessage {
  simkbd::WireType type = simkbd::WireType::kInput;
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> payload;
};

using simkbd::EncodeWireMessage;

// Splits the byte stream from the keyboard into messages. Anything a keyboard may not send
// (wrong magic, unknown type, an output message, a length over the maximum, a hello or
// presence message of the wrong size or with a collection, an empty input report) is an
// error after which the stream cannot be trusted.
class WireReader {
 public:
  enum class Result { kMessage, kNeedMore, kError };

  void Append(std::span<const uint8_t> bytes);
  Result Next(WireMessage& message);
  void Reset() { buffer_.clear(); }

 private:
  std::vector<uint8_t> buffer_;
};

struct Hello {
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  bool present = false;
};

Hello DecodeHello(const WireMessage& message);  // message must be a valid kHello

}  // namespace quellin
