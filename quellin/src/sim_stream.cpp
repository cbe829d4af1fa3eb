#include "sim_stream.h"

namespace quellin {

using simkbd::WireType;

namespace {
constexpr std::size_t kHelloSize = 5;
constexpr std::size_t kPresenceSize = 1;

uint16_t ReadLE16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
}  // namespace

std::vector<uint8_t> EncodeWireMessage(WireType type, uint16_t usage_page, uint16_t usage,
                                       std::span<const uint8_t> payload) {
  std::vector<uint8_t> message{simkbd::kMagic,
                               static_cast<uint8_t>(type),
                               static_cast<uint8_t>(usage_page),
                               static_cast<uint8_t>(usage_page >> 8),
                               static_cast<uint8_t>(usage),
                               static_cast<uint8_t>(usage >> 8),
                               static_cast<uint8_t>(payload.size())};
  message.insert(message.end(), payload.begin(), payload.end());
  return message;
}

void WireReader::Append(std::span<const uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

WireReader::Result WireReader::Next(WireMessage& message) {
  // Judge the header as soon as its bytes are there, so garbage is refused without waiting
  // for a length that may never come.
  if (!buffer_.empty() && buffer_[0] != simkbd::kMagic) return Result::kError;
  if (buffer_.size() >= 2) {
    const uint8_t type = buffer_[1];
    if (!simkbd::IsKnownWireType(type) || type == static_cast<uint8_t>(WireType::kOutput)) {
      return Result::kError;
    }
  }
  if (buffer_.size() < simkbd::kHeaderSize) return Result::kNeedMore;

  const auto type = static_cast<WireType>(buffer_[1]);
  const uint16_t usage_page = ReadLE16(&buffer_[2]);
  const uint16_t usage = ReadLE16(&buffer_[4]);
  const std::size_t length = buffer_[6];
  if (length > simkbd::kMaxPayload) return Result::kError;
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
  if (buffer_.size() < simkbd::kHeaderSize + length) return Result::kNeedMore;

  const auto payload_begin = buffer_.begin() + simkbd::kHeaderSize;
  message.type = type;
  message.usage_page = usage_page;
  message.usage = usage;
  message.payload.assign(payload_begin, payload_begin + static_cast<std::ptrdiff_t>(length));
  buffer_.erase(buffer_.begin(), payload_begin + static_cast<std::ptrdiff_t>(length));

  const bool bad_flag = (type == WireType::kHello && message.payload[4] > 1) ||
                        (type == WireType::kPresence && message.payload[0] > 1);
  return bad_flag ? Result::kError : Result::kMessage;
}

Hello DecodeHello(const WireMessage& message) {
  return {ReadLE16(&message.payload[0]), ReadLE16(&message.payload[2]), message.payload[4] == 1};
}

}  // namespace quellin
