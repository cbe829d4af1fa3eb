// What identifies the keyboard and its three HID collections on the bus.
#pragma once

#include <cstdint>

namespace tarvik::device {

inline constexpr uint16_t kVendorId = 0x0C45;
inline constexpr uint16_t kProductId = 0x2F8A;

struct Collection {
  uint16_t usage_page;
  uint16_t usage;
};

// 64-byte command frames and their replies (report id 4).
inline constexpr Collection kCommandChannel{0xFF1C, 0x0092};
// Spontaneous reports of the keyboard: the first two bytes are a little-endian code.
inline constexpr Collection kConsumerNotifications{0x000C, 0x0001};
// The 2-byte indicator status (report id 5, G bank flag in bit 0 of byte 1).
inline constexpr Collection kIndicatorStatus{0x0008, 0x0089};

}  // namespace tarvik::device
