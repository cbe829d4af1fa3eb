// The 64-byte report of every exchange with the keyboard; requests and replies share it.
//
//   byte 0      report id, always 4
//   bytes 1..2  checksum, little-endian: sum of bytes 3..63 as unsigned bytes, 16 bits
//   byte 3      command code
//   byte 4      payload length in this frame (44 for the configuration block commands)
//   bytes 5..6  address, little-endian
//   byte 7      status: 0 in requests; 0xFF and 0xFE in a reply are refusals
//   bytes 8..63 payload, up to 56 bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvik::device {

inline constexpr std::size_t kFrameSize = 64;
inline constexpr std::size_t kPayloadOffset = 8;
inline constexpr std::size_t kMaxPayload = kFrameSize - kPayloadOffset;  // 56
inline constexpr uint8_t kReportId = 4;
inline constexpr uint8_t kStatusRefused = 0xFF;
inline constexpr uint8_t kStatusBadChecksum = 0xFE;

enum FrameOffset : std::size_t {
  kOffsetReportId = 0,
  kOffsetChecksum = 1,
  kOffsetCommand = 3,
  kOffsetLength = 4,
  kOffsetAddress = 5,
  kOffsetStatus = 7,
};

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

using FrameBytes = std::array<uint8_t, kFrameSize>;

// Sum of bytes 3..63, kept to 16 bits.
uint16_t FrameChecksum(std::span<const uint8_t, kFrameSize> frame);
// Stores the checksum in bytes 1..2; call after every other byte is final.
void SealChecksum(FrameBytes& frame);

class Frame {
 public:
  // All zero but the report id and the command.
  explicit Frame(Command command);

  void SetLength(uint8_t length) { bytes_[kOffsetLength] = length; }
  void SetAddress(uint16_t address);
  // Copies up to 56 bytes into the payload; bytes after them keep what they held.
  void SetPayload(std::span<const uint8_t> payload);
  // Computes the checksum last, over the frame as it stands.
  const FrameBytes& Seal();

  const FrameBytes& bytes() const { return bytes_; }

 private:
  FrameBytes bytes_{};
};

}  // namespace tarvik::device
