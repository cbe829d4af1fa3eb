// The check value that every checked call of libQuellin carries.
//
// check = sum of W[b] over, in this order: the 16 bytes of the unit selector, the callback
// address (its low 32 bits, 4 bytes little-endian, 0 without callback), the tag (4 bytes
// little-endian) and the request's data bytes. W is the library's access table of 256 8-bit
// weights below. The library recomputes the value and refuses a call whose value differs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "quellin/quellin.h"

namespace quellin {

// The weights come from a fixed xorshift sequence, so the table is the same in every build.
constexpr std::array<uint8_t, 256> MakeAccessTable() {
  std::array<uint8_t, 256> table{};
  uint32_t state = 0x51C7E11Du;
  for (auto& weight : table) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    weight = static_cast<uint8_t>(state >> 24);
  }
  return table;
}

inline constexpr std::array<uint8_t, 256> kAccessTable = MakeAccessTable();

static_assert(sizeof(QuellinUnitSelector) == 16, "unit selector is 16 bytes");

inline uint32_t CallbackAddress32(QuellinCallback callback) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(callback));
}

inline uint32_t SumWeights(std::span<const uint8_t> bytes, uint32_t sum = 0) {
  for (uint8_t b : bytes)
    sum += kAccessTable[b];
  return sum;
}

inline uint32_t SumWeightsLE32(uint32_t value, uint32_t sum) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return SumWeights(bytes, sum);
}

inline uint32_t CheckValue(const QuellinUnitSelector& selector, QuellinCallback callback,
                           uint32_t tag, std::span<const uint8_t> data = {}) {
  uint8_t selector_bytes[sizeof selector];
  std::memcpy(selector_bytes, &selector, sizeof selector);
  uint32_t sum = SumWeights(selector_bytes);
  sum = SumWeightsLE32(CallbackAddress32(callback), sum);
  sum = SumWeightsLE32(tag, sum);
  return SumWeights(data, sum);
}

}  // namespace quellin
