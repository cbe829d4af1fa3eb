// The one thread on which callbacks run: notifications are queued and delivered in order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "quellin/quellin.h"

namespace quellin {

struct PendingNotification {
  uint32_t registration = 0;
  QuellinCallback callback = nullptr;
  uint32_t tag = 0;
  uint32_t kind = QUELLIN_KIND_DATA;
  uint32_t count = 0;           // kind 0: matching devices now present
  std::vector<uint8_t> report;  // kind 1: the received report
};

// True on the callback thread of any running library.
[[nodiscard]] bool OnAnyCallbackThread();

class Dispatcher {
 public:
  // still_registered is asked right before each delivery, under the dispatcher's lock, so that
  // a cancellation also stops notifications that were already queued.
  explicit Dispatcher(std::function<bool(uint32_t)> still_registered);
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  void Start();
  // Drops what is still queued and joins the thread; waits for a running callback to return.
  void Stop();
  void Post(PendingNotification notification);
  [[nodiscard]] bool OnDispatcherThread() const;

  // For registrations already removed from the registry: drops their queued notifications
  // and waits until a running callback of one of them has returned. On the callback thread
  // it cannot wait (the running callback is the caller), so it only drops.
  void Forget(std::span<const uint32_t> registrations);

 private:
  void Run();
  void Deliver(const PendingNotification& pending);

  std::function<bool(uint32_t)> still_registered_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable returned_;  // a callback returned
  std::deque<PendingNotification> queue_;
  uint32_t running_ = 0;  // the registration whose callback runs now, 0 for none
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quellin
