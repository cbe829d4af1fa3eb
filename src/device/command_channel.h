// The request-and-reply transaction on the keyboard's command channel.
//
// A request frame goes out through the service library; the reply comes back as an input
// report on the 'CTRL' registration, which hands it to OnReply on the library's thread.
// Whole transactions are serialised by a lock, so every reply reaches the request that caused
// it. A reply is taken only while a transaction waits (pending); it answers the request when
// it echoes the request's command byte and address bytes. Anything else (a late reply of an
// earlier request, a stray or garbled report) is skipped and the wait goes on until the try's
// deadline, so it never costs a try of its own. Up to three tries.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "device/frame.h"
#include "device/link_timing.h"
#include "device/service_library.h"

namespace tarvik::device {

class CommandChannel {
 public:
  explicit CommandChannel(ServiceLibrary& library, LinkTiming timing = {});

  // Sends request (padded with zeros or cut to 64 bytes) and waits for its reply, which is
  // copied to reply (at most reply.size() bytes; *received gets how many).
  // Returns 1 (reply received; a refusal status after three tries also returns 1 with that
  // reply), 0 (no keyboard), -1 (not sent) or -2 (no matching reply in three tries).
  [[nodiscard]] int Transact(std::span<const uint8_t> request, std::span<uint8_t> reply,
                             std::size_t* received = nullptr);

  // An input report from the command channel; called on the library's thread. Dropped unless
  // a transaction is waiting.
  void OnReply(std::span<const uint8_t> report);

  const LinkTiming& timing() const { return timing_; }
  bool pending() const;

 private:
  enum class Outcome { kAccepted, kRefused, kLost };
  Outcome Judge(const FrameBytes& request) const;  // with reply_mutex_ held

  ServiceLibrary& library_;
  const LinkTiming timing_;
  std::mutex transaction_mutex_;  // one transaction at a time

  mutable std::mutex reply_mutex_;  // guards everything below
  std::condition_variable reply_event_;
  bool pending_ = false;
  bool reply_arrived_ = false;
  std::span<uint8_t> reply_buffer_;
  std::size_t reply_length_ = 0;
};

}  // namespace tarvik::device
