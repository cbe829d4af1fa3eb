// The keyboard's default layout: 126 three-byte slots, each the device key that the physical
// key at that slot sends by default (00 00 00 or 05 xx xx for slots without a plain key).
// The keyboard reports its own with command 15 at every attach; this compiled-in copy is the
// one in force until then and whenever that read fails. The simulated keyboard's firmware
// starts from the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvik::assign {

inline constexpr std::size_t kLayoutSlots = 126;
inline constexpr std::size_t kLayoutBytes = kLayoutSlots * 3;  // 378
using DefaultLayoutBytes = std::array<uint8_t, kLayoutBytes>;

extern const DefaultLayoutBytes kCompiledDefaultLayout;

}  // namespace tarvik::assign
