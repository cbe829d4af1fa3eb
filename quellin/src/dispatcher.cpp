#include "dispatcher.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

namespace quellin {
namespace {

// Set on a dispatcher's own thread. A thread-local rather than a comparison with thread_'s id,
// which another thread may be joining at the same moment.
thread_local const Dispatcher* t_dispatcher = nullptr;

bool Contains(std::span<const uint32_t> ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool OnAnyCallbackThread() {
  return t_dispatcher != nullptr;
}

Dispatcher::Dispatcher(std::function<bool(uint32_t)> still_registered)
    : still_registered_(std::move(still_registered)) {}

Dispatcher::~Dispatcher() {
  Stop();
}

void Dispatcher::Start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void Dispatcher::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable() && !OnDispatcherThread()) thread_.join();
}

void Dispatcher::Post(PendingNotification notification) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !thread_.joinable()) return;
    queue_.push_back(std::move(notification));
  }
  wake_.notify_one();
}

bool Dispatcher::OnDispatcherThread() const {
  return t_dispatcher == this;
}

void Dispatcher::Forget(std::span<const uint32_t> registrations) {
  std::unique_lock lock(mutex_);
  std::erase_if(queue_, [&](const PendingNotification& pending) {
    return Contains(registrations, pending.registration);
  });
  if (OnDispatcherThread()) return;
  returned_.wait(lock, [&] { return !Contains(registrations, running_); });
}

void Dispatcher::Run() {
  t_dispatcher = this;
  pthread_setname_np(pthread_self(), "quellin-events");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    const PendingNotification next = std::move(queue_.front());
    queue_.pop_front();
    // Asked and marked under the lock: a cancellation either comes first, and the notification
    // is dropped, or finds the callback running and waits for it.
    if (!still_registered_(next.registration)) continue;
    running_ = next.registration;
    // No lock is held while the callback runs: it may call back into the library.
    lock.unlock();
    Deliver(next);
    lock.lock();
    running_ = 0;
    returned_.notify_all();
  }
  t_dispatcher = nullptr;
}

void Dispatcher::Deliver(const PendingNotification& pending) {
  const bool data = pending.kind == QUELLIN_KIND_DATA;
  QuellinBufferRecord buffer{};
  buffer.length = static_cast<uint32_t>(pending.report.size());
  buffer.report = pending.report.data();
  QuellinRequestRecord request{};
  request.tag = pending.tag;
  request.count = data ? buffer.length : pending.count;
  request.data = data ? pending.report.data() : nullptr;
  request.buffer = data ? &buffer : nullptr;
  QuellinNotification notification{};
  notification.kind = pending.kind;
  notification.request = &request;
  pending.callback(&notification);
}

}  // namespace quellin
