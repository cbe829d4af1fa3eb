// The 64-byte command frame as the keyboard's firmware sees it; requests and replies share
// the layout. Written here from the wire format alone, so that the host's framing is checked
// against an independent reading of it.
//
//   byte 0      report id, always 4
//   bytes 1..2  checksum, little-endian: sum of bytes 3..63 as unsigned bytes, 16 bits
//   byte 3      command
//   byte 4      payload length
//   bytes 5..6  address, little-endian
//   byte 7      status: 0 in requests; in replies 0 accepted, 0xFF refused, 0xFE bad checksum
//   bytes 8..63 payload, up to 56 bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace simkbd {

inline constexpr std::size_t kFrameBytes = 64;
inline constexpr std::size_t kFrameChecksumLow = 1;
inline constexpr std::size_t kFrameChecksumHigh = 2;
inline constexpr std::size_t kFrameCommand = 3;
inline constexpr std::size_t kFrameLength = 4;
inline constexpr std::size_t kFrameAddressLow = 5;
inline constexpr std::size_t kFrameAddressHigh = 6;
inline constexpr std::size_t kFrameStatus = 7;
inline constexpr std::size_t kFramePayloadOffset = 8;
inline constexpr std::size_t kFramePayloadBytes = kFrameBytes - kFramePayloadOffset;  // 56

inline constexpr uint8_t kCommandReportId = 4;
inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusRefused = 0xFF;
inline constexpr uint8_t kStatusBadChecksum = 0xFE;

enum class Command : uint8_t {
  kBeginTransfer = 1,
  kEndTransfer = 2,
  kReadConfigBlock = 3,
  kWriteConfigBlock = 4,
  kReadParams = 5,
  kWriteParams = 6,
  kReadKeyTable = 7,
  kWriteKeyTable = 8,
  kReadMacroArea = 9,
  kWriteMacroArea = 10,
  kReadDefaultLayout = 15,
  kWriteColours = 17,
};

using Frame = std::array<uint8_t, kFrameBytes>;

// The sum of bytes 3..63, kept to 16 bits; bytes 0..2 are not covered.
[[nodiscard]] uint16_t FrameChecksum(const Frame& frame);
// The checksum as stored in bytes 1..2.
[[nodiscard]] uint16_t StoredChecksum(const Frame& frame);
// Stores the checksum; call once every other byte is final.
void SealFrame(Frame& frame);

}  // namespace simkbd
