/*
 * Computes, stores and reads a frame's 16-bit checksum, which is kept little-endian in two bytes.
 */
#include "simkbd/frame.h"

namespace simkbd {

// Sums the bytes from kFrameCommand to the end and keeps the low 16 bits, so a sum of 0x11234
// becomes 0x1234.
uint16_t FrameChecksum(const Frame& frame) {
  unsigned sum = 0;
  for (std::size_t i = kFrameCommand; i < kFrameBytes; ++i)
    sum += frame[i];
  return static_cast<uint16_t>(sum);
}

uint16_t StoredChecksum(const Frame& frame) {
  return static_cast<uint16_t>(frame[kFrameChecksumLow] | frame[kFrameChecksumHigh] << 8);
}

void SealFrame(Frame& frame) {
  const uint16_t sum = FrameChecksum(frame);
  // A sum of 0x1234 is stored as 0x34 in the low byte and 0x12 in the high byte.
  frame[kFrameChecksumLow] = static_cast<uint8_t>(sum);
  frame[kFrameChecksumHigh] = static_cast<uint8_t>(sum >> 8);
}

}  // namespace simkbd
