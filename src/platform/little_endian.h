// Little-endian fields in byte buffers, whatever the host's byte order and alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvik::platform {

inline uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The same at a byte offset of a span; callers check bounds.
inline uint16_t ReadU16(std::span<const uint8_t> bytes, std::size_t at) {
  return GetU16(bytes.data() + at);
}
inline uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
  return GetU32(bytes.data() + at);
}
inline void WriteU16(std::span<uint8_t> bytes, std::size_t at, uint16_t value) {
  PutU16(bytes.data() + at, value);
}
inline void WriteU32(std::span<uint8_t> bytes, std::size_t at, uint32_t value) {
  PutU32(bytes.data() + at, value);
}

}  // namespace tarvik::platform
