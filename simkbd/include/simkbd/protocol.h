// The keyboard's side of the command channel: one 64-byte request frame in, one reply out.
#pragma once

#include <span>

#include "simkbd/frame.h"
#include "simkbd/memory.h"

namespace simkbd {

// A reply carrying only a status: command, length and address copied from whatever of the
// request is there, report id 4, checksum set.
[[nodiscard]] Frame StatusReply(std::span<const uint8_t> request, uint8_t status);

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
  [[nodiscard]] FrameOutcome Handle(std::span<const uint8_t> request);

  bool has_unsaved_changes() const { return unsaved_; }
  void MarkSaved() { unsaved_ = false; }

 private:
  FrameOutcome Execute(const Frame& request);

  Memory& memory_;
  bool group_open_ = false;
  bool unsaved_ = false;
};

}  // namespace simkbd
