// Faults armed through the control socket, counted per request frame on the command
// channel. Every armed fault applies to each of the next N frames independently, so
// "drop 1" and "echo 1" armed together both hit the next frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace simkbd {

struct FrameFate {
  bool disconnect = false;         // unplug now; this frame is lost and gets no reply
  std::optional<uint8_t> refusal;  // answer with this status without applying the frame
  bool drop = false;               // apply the frame but lose its reply
  bool wrong_echo = false;         // reply with a command byte that is not the request's
  std::chrono::milliseconds extra_delay{0};
};

class FaultPlan {
 public:
  void Drop(uint32_t frames) { drop_ = frames; }
  void Echo(uint32_t frames) { echo_ = frames; }
  void Refuse(uint8_t status, uint32_t frames) {
    refuse_status_ = status;
    refuse_ = frames;
  }
  // The next `answered` frames are served; the one after them pulls the plug.
  void DisconnectAfter(uint32_t answered) { disconnect_after_ = answered; }
  void Late(std::chrono::milliseconds delay, uint32_t frames) {
    late_delay_ = delay;
    late_ = frames;
  }
  void Clear() { *this = FaultPlan{}; }

  // What happens to the frame that just arrived; consumes one count of each armed fault.
  FrameFate Next();

 private:
  uint32_t drop_ = 0;
  uint32_t echo_ = 0;
  uint32_t refuse_ = 0;
  uint8_t refuse_status_ = 0xFF;
  std::optional<uint32_t> disconnect_after_;
  uint32_t late_ = 0;
  std::chrono::milliseconds late_delay_{0};
};

}  // namespace simkbd
