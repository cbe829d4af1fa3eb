/*
 * Buffers bytes from the simulated keyboard's socket and cuts them into messages. Framing and
 * magic are checked by simkbd::ScanWireMessage. Next adds per-type rules on length, addressing and
 * flag bytes, judging a header as soon as it is complete rather than after its payload arrives.
 * DecodeHello reads the little-endian ids from a hello that Next has accepted.
 */
#include "sim_stream.h"

namespace quellin {

using simkbd::WireType;

namespace {
// The hello payload is the vendor id (2 bytes), the product id (2 bytes) and a present flag (1
// byte).
constexpr std::size_t kHelloSize = 5;
constexpr std::size_t kPresenceSize = 1;

uint16_t ReadLE16(const uint8_t* bytes) {
  // Little-endian: the bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
}  // namespace

void WireReader::Append(std::span<const uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

WireReader::Result WireReader::Next(WireMessage& message) {
  // A keyboard never sends output reports: refuse one as soon as its type byte is there.
  if (buffer_.size() >= 2 && buffer_[1] == static_cast<uint8_t>(WireType::kOutput)) {
    return Result::kError;
  }
  simkbd::WireHeader header{};
  const simkbd::WireScan scan = simkbd::ScanWireMessage(buffer_, &header);
  if (scan == simkbd::WireScan::kBad) return Result::kError;
  // A header that is all there is judged now, without waiting for its payload.
  if (buffer_.size() < simkbd::kHeaderSize) return Result::kNeedMore;
  const WireType type = header.type;
  const uint16_t usage_page = header.usage_page;
  const uint16_t usage = header.usage;
  const std::size_t length = header.length;
  // Hello and presence messages address no collection, so any nonzero usage page or usage rejects
  // them.
  const bool addressed = usage_page != 0 || usage != 0;
  switch (type) {
    case WireType::kHello:
      if (length != kHelloSize || addressed) return Result::kError;
      break;
    case WireType::kPresence:
      if (length != kPresenceSize || addressed) return Result::kError;
      break;
    case WireType::kInput:
      if (length == 0) return Result::kError;
      break;
    case WireType::kOutput:
      return Result::kError;
  }
  // Only now, with the header accepted, does a partial payload mean waiting for more bytes.
  if (buffer_.size() < simkbd::kHeaderSize + length) return Result::kNeedMore;

  const auto payload_begin = buffer_.begin() + simkbd::kHeaderSize;
  message.type = type;
  message.usage_page = usage_page;
  message.usage = usage;
  message.payload.assign(payload_begin, payload_begin + static_cast<std::ptrdiff_t>(length));
  // Header and payload are erased together, leaving the next message at the front of the buffer.
  buffer_.erase(buffer_.begin(), payload_begin + static_cast<std::ptrdiff_t>(length));

  // Flag bytes must be 0 or 1, and the sizes checked above make indexes 4 and 0 valid.
  const bool bad_flag = (type == WireType::kHello && message.payload[4] > 1) ||
                        (type == WireType::kPresence && message.payload[0] > 1);
  return bad_flag ? Result::kError : Result::kMessage;
}

Hello DecodeHello(const WireMessage& message) {
  // The offsets follow the hello layout: vendor id at 0, product id at 2, flag at 4.
  return {ReadLE16(&message.payload[0]), ReadLE16(&message.payload[2]), message.payload[4] == 1};
}

}  // namespace quellin
