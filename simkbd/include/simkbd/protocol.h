// The keyboard's side of the command channel: one 64-byte request frame in, one reply out.
//
// Frame: byte 0 report id 4; bytes 1..2 checksum (sum of bytes 3..63, u16 LE); byte 3
// command; byte 4 length; bytes 5..6 address LE; byte 7 status (replies: 0 accepted,
// 0xFF refused, 0xFE bad checksum); bytes 8..63 payload.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "simkbd/memory.h"

namespace simkbd {

inline constexpr std::size_t kFrameBytes = 64;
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

// Sum of bytes 3..63 kept to 16 bits.
uint16_t FrameChecksum(std::span<const uint8_t, kFrameBytes> frame);
// Stores the checksum in bytes 1..2; call after every other byte is final.
void SealFrame(Frame& frame);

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
