/*
 * Plays the keyboard for the device link tests: frames written are recorded, and a responder turns
 * each one into an optional reply. Replies and notifications run on the callbacks_ worker, where
 * the registered handler receives them, either at once or from a detached thread after a delay.
 * Registrations, cancelled ids and status writes are recorded under one mutex, and copies of them
 * are returned to tests.
 */
#include "scripted_library.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace tarvik::testing {

ScriptedLibrary::ScriptedLibrary() = default;
// Waits until every delayed reply thread has posted, since they capture this, then drains
// callbacks_ so no queued notification runs after destruction.
ScriptedLibrary::~ScriptedLibrary() {
  while (delayed_in_flight_.load() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  callbacks_.Drain();
}

int ScriptedLibrary::DeviceCount(device::Collection) {
  return present_.load();
}

int ScriptedLibrary::WriteOne(device::Collection, std::span<const uint8_t> report) {
  // A refused write, or one with no keyboard present, returns 0, records nothing and produces no
  // reply.
  if (refuse_writes_.load() || present_.load() == 0) return 0;
  FrameBytes frame{};
  // A report longer than a frame is cut; a shorter one leaves the rest of the frame zero.
  std::copy_n(report.begin(), std::min(report.size(), frame.size()), frame.begin());
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    // The responder is copied under the lock and called outside it, so DeliverReply can post
    // without the mutex held.
    responder = responder_;
  }
  if (responder) {
    if (std::optional<FrameBytes> reply = responder(frame)) DeliverReply(*reply);
  }
  return 1;
}

uint32_t ScriptedLibrary::Register(device::Collection collection, uint32_t tag,
                                   uint32_t previous_id) {
  std::lock_guard lock(mutex_);
  // The previous id is listed as cancelled, whatever its value.
  cancelled_.push_back(previous_id);
  const uint32_t id = next_id_++;
  registrations_.push_back({collection, tag, id});
  return id;
}

void ScriptedLibrary::Cancel(uint32_t id) {
  // Id 0 is ignored and not recorded.
  if (id == 0) return;
  std::lock_guard lock(mutex_);
  cancelled_.push_back(id);
}

uint32_t ScriptedLibrary::WriteStatus(device::Collection, uint32_t, std::span<const uint8_t> data,
                                      uint32_t previous_id) {
  std::lock_guard lock(mutex_);
  cancelled_.push_back(previous_id);
  status_writes_.emplace_back(data.begin(), data.end());
  return next_id_++;
}

void ScriptedLibrary::set_responder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void ScriptedLibrary::Notify(device::NotificationKind kind, uint32_t tag, uint32_t count,
                             std::vector<uint8_t> report) {
  // The handler is read when the callback runs, not when it is posted, so a handler set in between
  // still receives it.
  callbacks_.Post([this, kind, tag, count, report = std::move(report)] {
    if (device::NotificationHandler* handler = handler_.load()) {
      handler->OnNotification({kind, tag, count, report});
    }
  });
}

void ScriptedLibrary::DeliverReply(FrameBytes reply, std::chrono::milliseconds delay) {
  if (delay.count() == 0) {
    Notify(device::NotificationKind::kData, device::kTagControl, 64, {reply.begin(), reply.end()});
    return;
  }
  // Counted before the thread starts, so the destructor cannot miss a reply still sleeping.
  ++delayed_in_flight_;
  std::thread([this, reply, delay] {
    std::this_thread::sleep_for(delay);
    Notify(device::NotificationKind::kData, device::kTagControl, 64, {reply.begin(), reply.end()});
    --delayed_in_flight_;
  }).detach();
}

std::vector<FrameBytes> ScriptedLibrary::frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::vector<Registration> ScriptedLibrary::registrations() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

std::vector<uint32_t> ScriptedLibrary::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

std::vector<std::vector<uint8_t>> ScriptedLibrary::status_writes() const {
  std::lock_guard lock(mutex_);
  return status_writes_;
}

FrameBytes EchoReply(const FrameBytes& request, std::span<const uint8_t> payload, uint8_t status) {
  FrameBytes reply{};
  // Bytes before kPayloadOffset form the header that is echoed.
  std::copy_n(request.begin(), device::kPayloadOffset, reply.begin());
  reply[device::kOffsetStatus] = status;
  // A payload longer than kMaxPayload is cut; a shorter one leaves zeros after it.
  std::copy_n(payload.begin(), std::min(payload.size(), device::kMaxPayload),
              reply.begin() + device::kPayloadOffset);
  device::SealChecksum(reply);
  return reply;
}

FrameBytes FrameFromHex(const std::string& hex) {
  FrameBytes frame{};
  std::istringstream in(hex);
  std::string byte;
  // Reading stops at the frame's size or at the end of the text; std::stoul throws on a token that
  // is not hex.
  for (std::size_t i = 0; i < frame.size() && in >> byte; ++i) {
    frame[i] = static_cast<uint8_t>(std::stoul(byte, nullptr, 16));
  }
  return frame;
}

}  // namespace tarvik::testing
