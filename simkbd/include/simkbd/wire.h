// The simulated keyboard's two sockets, shared by tarvik-simkbd and libQuellin's sim backend.
//
// Device socket (Unix stream socket; path from QUELLIN_SIM_SOCKET, default
// $XDG_RUNTIME_DIR/tarvik-simkbd.sock). Every message, either way:
//   byte 0      kMagic (0xA5)
//   byte 1      type (WireType)
//   bytes 2..3  usage page of the collection, little-endian (0 for kHello, kPresence)
//   bytes 4..5  usage of the collection, little-endian (0 for kHello, kPresence)
//   byte 6      payload length n, 0..kMaxPayload
//   bytes 7..   n payload bytes
// kHello     keyboard -> host, once on connect: vendor id (2, LE), product id (2, LE),
//            present (1: 0 or 1)
// kPresence  keyboard -> host: present (1), whenever the keyboard is plugged or unplugged
// kOutput    host -> keyboard: one output report, report id first
// kInput     keyboard -> host: one input report, report id first
// A peer that receives a message with a wrong magic, an unknown type or a length over
// kMaxPayload closes the connection: the stream cannot be resynchronised.
// Replies to output reports go to the connection that sent the request; notifications go
// to every connection.
//
// Control socket (path: device socket + ".ctl"): one text line in, one line out,
// "ok[ detail]" or "error <reason>". Commands:
//   plug | unplug | gbank | notify CODE | latency MS | status | dump AREA
//   fault drop N | fault echo N | fault refuse ff|fe N | fault disconnect N
//   fault late MS N | fault clear
// AREA: config layout keytable0 keytable1 keytable2 macros lighting colours.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace simkbd {

inline constexpr uint8_t kMagic = 0xA5;
inline constexpr std::size_t kHeaderSize = 7;
inline constexpr std::size_t kMaxPayload = 64;

enum class WireType : uint8_t {
  kHello = 'H',
  kPresence = 'P',
  kOutput = 'O',
  kInput = 'I',
};

inline bool IsKnownWireType(uint8_t type) {
  return type == 'H' || type == 'P' || type == 'O' || type == 'I';
}

struct WireHeader {
  WireType type;
  uint16_t usage_page;
  uint16_t usage;
  std::size_t length;  // payload bytes
};

enum class WireScan { kComplete, kNeedMore, kBad };

// Judges the message at the start of `bytes` as far as its bytes go: a wrong magic, an unknown
// type or a length over kMaxPayload is kBad as soon as those bytes are there, so garbage is
// refused without waiting for a length that may never come. *header is filled as soon as its
// kHeaderSize bytes are there; kComplete means the payload is there too, and the message then
// takes kHeaderSize + header->length bytes.
WireScan ScanWireMessage(std::span<const uint8_t> bytes, WireHeader* header);

// One message; payloads over kMaxPayload are cut.
std::vector<uint8_t> EncodeWireMessage(WireType type, uint16_t usage_page, uint16_t usage,
                                       std::span<const uint8_t> payload);

// The default device socket path: $XDG_RUNTIME_DIR/tarvik-simkbd.sock, or
// /tmp/tarvik-simkbd-<uid>.sock when XDG_RUNTIME_DIR is not set.
std::string DefaultDeviceSocketPath();

// QUELLIN_SIM_SOCKET when set and not empty, else the default.
std::string DeviceSocketPathFromEnvironment();

inline std::string ControlSocketPath(const std::string& device_socket) {
  return device_socket + ".ctl";
}

}  // namespace simkbd
