/*
 * Decides, one command frame at a time, which injected faults that frame suffers, each drawing on
 * its own countdown.
 */
#include "simkbd/fault_plan.h"

namespace simkbd {
namespace {

bool Consume(uint32_t& count) {
  if (count == 0) return false;
  --count;
  return true;
}

}  // namespace

FrameFate FaultPlan::Next() {
  FrameFate fate;
  // With 2 left, two frames pass and the third disconnects.
  if (disconnect_after_) {
    if (*disconnect_after_ == 0) {
      disconnect_after_.reset();
      fate.disconnect = true;
      return fate;  // a lost frame meets no other fault
    }
    --*disconnect_after_;
  }
  // The remaining counters run independently, so one frame can be refused, dropped and late all at
  // once.
  if (Consume(refuse_)) fate.refusal = refuse_status_;
  fate.drop = Consume(drop_);
  fate.wrong_echo = Consume(echo_);
  if (Consume(late_)) fate.extra_delay = late_delay_;
  return fate;
}

}  // namespace simkbd
