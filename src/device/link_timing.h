// The time limits of an exchange with the keyboard. Tests shorten them; the program keeps
// the defaults.
#pragma once

#include <chrono>

namespace tarvik::device {

struct LinkTiming {
  std::chrono::milliseconds reply_wait{1000};  // one try's wait for the reply
  std::chrono::milliseconds retry_pause{10};   // before a frame is sent again
  std::chrono::milliseconds end_pause{10};     // before EndTransfer, so the keyboard settles
};

}  // namespace tarvik::device
