// A ServiceLibrary that plays the keyboard from a script, for strict frame-by-frame tests of
// the device link. Frames written are recorded; a responder decides each reply, which is
// delivered on a separate callback thread like the real library's.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "device/frame.h"
#include "device/serial_worker.h"
#include "device/service_library.h"

namespace tarvik::testing {

using device::FrameBytes;

struct Registration {
  device::Collection collection;
  uint32_t tag;
  uint32_t id;
};

class ScriptedLibrary final : public device::ServiceLibrary {
 public:
  // Returns the reply to a request frame, or nothing to lose it.
  using Responder = std::function<std::optional<FrameBytes>(const FrameBytes& request)>;

  ScriptedLibrary();
  ~ScriptedLibrary() override;

  void SetHandler(device::NotificationHandler* handler) override { handler_.store(handler); }
  int DeviceCount(device::Collection collection) override;
  int WriteOne(device::Collection collection, std::span<const uint8_t> report) override;
  uint32_t Register(device::Collection collection, uint32_t tag, uint32_t previous_id) override;
  void Cancel(uint32_t id) override;
  uint32_t WriteStatus(device::Collection collection, uint32_t tag, std::span<const uint8_t> data,
                       uint32_t previous_id) override;

  void set_responder(Responder responder);
  void set_present(int count) { present_.store(count); }
  void set_refuse_writes(bool refuse) { refuse_writes_.store(refuse); }

  // Delivers a notification on the callback thread, as the library would.
  void Notify(device::NotificationKind kind, uint32_t tag, uint32_t count,
              std::vector<uint8_t> report = {});
  // Delivers a command-channel reply after a delay (on the callback thread).
  void DeliverReply(FrameBytes reply, std::chrono::milliseconds delay = {});
  void DrainCallbacks() { callbacks_.Drain(); }

  std::vector<FrameBytes> frames() const;
  std::vector<Registration> registrations() const;
  std::vector<uint32_t> cancelled() const;
  std::vector<std::vector<uint8_t>> status_writes() const;

 private:
  std::atomic<device::NotificationHandler*> handler_{nullptr};
  std::atomic<int> present_{1};
  std::atomic<bool> refuse_writes_{false};
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<FrameBytes> frames_;
  std::vector<Registration> registrations_;
  std::vector<uint32_t> cancelled_;
  std::vector<std::vector<uint8_t>> status_writes_;
  uint32_t next_id_ = 1;
  std::atomic<int> delayed_in_flight_{0};
  device::SerialWorker callbacks_;
};

// The reply a well-behaved keyboard gives: the request's header echoed, status 0, the given
// payload, checksum sealed.
FrameBytes EchoReply(const FrameBytes& request, std::span<const uint8_t> payload = {},
                     uint8_t status = 0);

// Golden frames are written as hex strings ("04 01 00 01 ..."); missing bytes are zero.
FrameBytes FrameFromHex(const std::string& hex);

}  // namespace tarvik::testing
