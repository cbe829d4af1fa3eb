/*
 * Runs one request-and-reply transaction at a time over the service library: Transact arms the
 * shared reply state and sends the frame, OnReply fills the caller's buffer from the library's
 * thread, and Judge decides whether what arrived answers the request. reply_mutex_ guards that
 * state between the two threads, and transaction_mutex_ keeps a second Transact from re-arming it
 * mid-wait.
 */
#include "device/command_channel.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "device/device_result.h"

namespace tarvik::device {
namespace {
constexpr int kTries = 3;
}

CommandChannel::CommandChannel(ServiceLibrary& library, LinkTiming timing)
    : library_(library), timing_(timing) {}

bool CommandChannel::pending() const {
  // Read under the lock because OnReply and Transact change the flag on other threads.
  std::lock_guard lock(reply_mutex_);
  return pending_;
}

void CommandChannel::OnReply(std::span<const uint8_t> report) {
  std::lock_guard lock(reply_mutex_);
  // A report arriving after Transact cleared pending_ is dropped, so nothing is written into a
  // reply buffer the caller no longer waits on.
  if (!pending_) return;
  // Longer reports are cut to the caller's buffer size.
  reply_length_ = std::min(report.size(), reply_buffer_.size());
  std::copy_n(report.begin(), reply_length_, reply_buffer_.begin());
  reply_arrived_ = true;
  reply_event_.notify_all();
}

CommandChannel::Outcome CommandChannel::Judge(const FrameBytes& request) const {
  // A short or garbled reply cannot be matched to the request.
  if (reply_length_ <= kOffsetStatus) return Outcome::kLost;
  for (std::size_t i : {std::size_t{kOffsetCommand}, std::size_t{kOffsetAddress},
                        std::size_t{kOffsetAddress + 1}}) {
    // The command byte and both address bytes must echo the request.
    if (reply_buffer_[i] != request[i]) return Outcome::kLost;
  }
  const uint8_t status = reply_buffer_[kOffsetStatus];
  if (status == kStatusRefused || status == kStatusBadChecksum) return Outcome::kRefused;
  return Outcome::kAccepted;
}

int CommandChannel::Transact(std::span<const uint8_t> request, std::span<uint8_t> reply,
                             std::size_t* received) {
  std::lock_guard serial(transaction_mutex_);
  // Zero first, so every early failure leaves *received at 0.
  if (received != nullptr) *received = 0;
  if (library_.DeviceCount(kCommandChannel) <= 0) return kNoDevice;

  FrameBytes frame{};
  std::copy_n(request.begin(), std::min(request.size(), kFrameSize), frame.begin());

  for (int tries = 0;;) {
    {
      std::lock_guard lock(reply_mutex_);
      // Each try re-arms the state, so a reply left over from a previous try is forgotten.
      reply_buffer_ = reply;
      reply_length_ = 0;
      reply_arrived_ = false;
      pending_ = true;
    }
    if (library_.WriteOne(kCommandChannel, frame) <= 0) {
      std::lock_guard lock(reply_mutex_);
      pending_ = false;
      return kSendRefused;
    }
    std::unique_lock lock(reply_mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timing_.reply_wait;
    Outcome outcome = Outcome::kLost;
    // The deadline is fixed per try, so skipping stray reports never extends the wait; the loop
    // exits on timeout with the outcome still kLost.
    while (reply_event_.wait_until(lock, deadline, [this] { return reply_arrived_; })) {
      outcome = Judge(frame);
      if (outcome != Outcome::kLost) break;
      reply_arrived_ = false;  // not this request's reply: wait on for it
    }
    pending_ = false;
    // Example: three refusals in a row return 1 with the third reply; a refusal on the first or
    // second try leads to another send.
    if (outcome == Outcome::kAccepted || (outcome == Outcome::kRefused && tries + 1 == kTries)) {
      if (received != nullptr) *received = reply_length_;
      return kOk;  // a refusal is turned into -102 or -103 by the command operation
    }
    if (++tries == kTries) return kNoReply;
    lock.unlock();
    std::this_thread::sleep_for(timing_.retry_pause);
  }
}

}  // namespace tarvik::device
