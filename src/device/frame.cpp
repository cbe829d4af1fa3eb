/*
 * Builds the command frames: a report id and command byte, a little-endian 16-bit address, a
 * payload cut to kMaxPayload, and a 16-bit checksum written last.
 */
#include "device/frame.h"

#include <algorithm>

namespace tarvik::device {

uint16_t FrameChecksum(std::span<const uint8_t, kFrameSize> frame) {
  // The sum runs from the command byte to the frame's end, so the report id is not counted.
  unsigned sum = 0;
  for (std::size_t i = kOffsetCommand; i < kFrameSize; ++i)
    sum += frame[i];
  return static_cast<uint16_t>(sum);
}

Frame::Frame(Command command) {
  bytes_[kOffsetReportId] = kReportId;
  bytes_[kOffsetCommand] = static_cast<uint8_t>(command);
}

void Frame::SetAddress(uint16_t address) {
  // Low byte first: the address 0x1234 is written as 0x34, then 0x12.
  bytes_[kOffsetAddress] = static_cast<uint8_t>(address);
  bytes_[kOffsetAddress + 1] = static_cast<uint8_t>(address >> 8);
}

void Frame::SetPayload(std::span<const uint8_t> payload) {
  const std::size_t n = std::min(payload.size(), kMaxPayload);
  std::copy_n(payload.begin(), n, bytes_.begin() + kPayloadOffset);
}

void SealChecksum(FrameBytes& frame) {
  const uint16_t sum = FrameChecksum(frame);
  frame[kOffsetChecksum] = static_cast<uint8_t>(sum);
  frame[kOffsetChecksum + 1] = static_cast<uint8_t>(sum >> 8);
}

// Call this after every other setter, because the checksum covers the bytes as they are now.
const FrameBytes& Frame::Seal() {
  SealChecksum(bytes_);
  return bytes_;
}

}  // namespace tarvik::device
