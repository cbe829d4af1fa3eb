// Little-endian field access for the macro record and the macro area. Callers check bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvik::macros::detail {

// Low byte first: the bytes 0x34, 0x12 read as 0x1234.
inline uint16_t ReadU16(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The byte at `at` gives bits 0..7, and each following byte gives the next eight bits.
inline uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Writes the low byte at `at` and the high byte after it, so 0x1234 becomes 0x34 then 0x12.
inline void WriteU16(std::span<uint8_t> bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Byte i takes bits 8*i..8*i+7, which matches ReadU32.
inline void WriteU32(std::span<uint8_t> bytes, std::size_t at, uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace tarvik::macros::detail
