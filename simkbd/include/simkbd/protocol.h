// The keyboard's side of the command channel: one 64-byte request frame in, one reply out.
//
// Frame: byte 0 report id 4; bytes 1..2 checksum (sum of bytes 3..63, u16 LE); byte 3
// command; byte 4 length; bytes 5..6 address LE; byte 7 status (replies: 0 accepted,
// 0xFF refused, 0xFE bad checksum); bytes 8..63 payload.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/frame.h"
#include "simkbd/memory.h"

namespace simkbd {

// The frame's layout and command numbers are the keyboard's own facts, shared with the host;
// what the keyboard does with a frame is decided here alone.
inline constexpr std::size_t kFrameBytes = tarvik::device::kFrameSize;
inline constexpr std::size_t kFramePayloadOffset = tarvik::device::kPayloadOffset;
inline constexpr std::size_t kFramePayloadBytes = tarvik::device::kMaxPayload;  // 56
inline constexpr uint8_t kCommandReportId = tarvik::device::kReportId;
inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusRefused = tarvik::device::kStatusRefused;
inline constexpr uint8_t kStatusBadChecksum = tarvik::device::kStatusBadChecksum;

using tarvik::device::Command;
using tarvik::device::FrameChecksum;
using Frame = tarvik::device::FrameBytes;
inline void SealFrame(Frame& frame) {
  tarvik::device::SealChecksum(frame);
}

// A reply carrying only a status: command, length and address copied from whatever of the
// request is there, report id 4, checksum set.
Frame StatusReply(std::span<const uint8_t> request, uint8_t status);

struct FrameOutcome {
  Frame reply{};
  bool changed = false;  // memory was written
  bool save = false;     // a group of writes (or a lone write) is complete: persist now
};

class Firmware {
 public:
  explicit Firmware(Memory& memory) : memory_(memory) {}

  // Handles one output report of the command channel (at least 4 bytes; shorter ones are
  // not answered and never reach here).
  FrameOutcome Handle(std::span<const uint8_t> request);

  bool has_unsaved_changes() const { return unsaved_; }
  void MarkSaved() { unsaved_ = false; }

 private:
  FrameOutcome Execute(const Frame& request);

  Memory& memory_;
  bool group_open_ = false;
  bool unsaved_ = false;
};

}  // namespace simkbd
