/*
 * Frames wire messages as a header followed by the payload: a magic byte, the type, the usage page
 * and the usage (each low byte first), then the payload length at byte 6. ScanWireMessage judges a
 * partly received buffer, EncodeWireMessage builds one message, and the path helpers choose the
 * device socket location.
 */
#include "simkbd/wire.h"

#include <unistd.h>

#include <algorithm>

namespace simkbd {

WireScan ScanWireMessage(std::span<const uint8_t> bytes, WireHeader* header) {
  if (bytes.empty()) return WireScan::kNeedMore;
  // Magic and type are rejected as soon as those bytes arrive, so a broken stream is caught before
  // a whole header is in.
  if (bytes[0] != kMagic) return WireScan::kBad;
  if (bytes.size() >= 2 && !IsKnownWireType(bytes[1])) return WireScan::kBad;
  if (bytes.size() < kHeaderSize) return WireScan::kNeedMore;
  const std::size_t length = bytes[6];
  if (length > kMaxPayload) return WireScan::kBad;
  *header = {static_cast<WireType>(bytes[1]), static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
             static_cast<uint16_t>(bytes[4] | bytes[5] << 8), length};
  return bytes.size() < kHeaderSize + length ? WireScan::kNeedMore : WireScan::kComplete;
}

std::vector<uint8_t> EncodeWireMessage(WireType type, uint16_t usage_page, uint16_t usage,
                                       std::span<const uint8_t> payload) {
  // An over-long payload is cut to kMaxPayload, so the encoded length never exceeds what
  // ScanWireMessage accepts.
  payload = payload.first(std::min(payload.size(), kMaxPayload));
  std::vector<uint8_t> message(kHeaderSize + payload.size());
  message[0] = kMagic;
  message[1] = static_cast<uint8_t>(type);
  message[2] = static_cast<uint8_t>(usage_page);
  message[3] = static_cast<uint8_t>(usage_page >> 8);
  message[4] = static_cast<uint8_t>(usage);
  message[5] = static_cast<uint8_t>(usage >> 8);
  message[6] = static_cast<uint8_t>(payload.size());
  std::copy(payload.begin(), payload.end(), message.begin() + kHeaderSize);
  return message;
}

std::string DefaultDeviceSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0') {
    return std::string(runtime) + "/tarvik-simkbd.sock";
  }
  return "/tmp/tarvik-simkbd-" + std::to_string(getuid()) + ".sock";
}

std::string DeviceSocketPathFromEnvironment() {
  // A non-empty QUELLIN_SIM_SOCKET overrides the default location.
  const char* path = std::getenv("QUELLIN_SIM_SOCKET");
  if (path != nullptr && path[0] != '\0') return path;
  return DefaultDeviceSocketPath();
}

}  // namespace simkbd
