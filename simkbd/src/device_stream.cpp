/*
 * Rebuilds host messages from a byte stream. Append adds bytes, and Next takes one complete
 * message at a time from start_. A malformed header puts the reader into a broken state, after
 * which both methods do nothing for good.
 */
#include "simkbd/device_stream.h"

namespace simkbd {

void DeviceStreamReader::Append(std::span<const uint8_t> bytes) {
  if (broken_) return;
  // Only an unfinished message is ever left, so this moves at most one header and payload.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
  start_ = 0;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<HostMessage> DeviceStreamReader::Next() {
  if (broken_) return std::nullopt;
  const std::span<const uint8_t> rest = std::span(buffer_).subspan(start_);
  WireHeader header{};
  switch (ScanWireMessage(rest, &header)) {
    case WireScan::kBad:
      broken_ = true;
      buffer_.clear();
      start_ = 0;
      return std::nullopt;
    case WireScan::kNeedMore:
      return std::nullopt;
    case WireScan::kComplete:
      break;
  }
  // The payload follows the header, and start_ then moves past both; for example, a header with
  // length 3 advances it by kHeaderSize + 3.
  const auto payload = rest.subspan(kHeaderSize, header.length);
  HostMessage message{header.type, header.usage_page, header.usage,
                      std::vector<uint8_t>(payload.begin(), payload.end())};
  start_ += kHeaderSize + header.length;
  return message;
}

}  // namespace simkbd
