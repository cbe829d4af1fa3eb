#include "dispatcher.h"

#include <pthread.h>

#include <utility>

namespace quellin {
namespace {
thread_local bool t_callback_thread = false;
}

bool OnAnyCallbackThread() {
  return t_callback_thread;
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
  return std::this_thread::get_id() == thread_.get_id();
}

void Dispatcher::Run() {
  t_callback_thread = true;
  pthread_setname_np(pthread_self(), "quellin-events");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    PendingNotification next = std::move(queue_.front());
    queue_.pop_front();
    // No lock is held while the callback runs: it may call back into the library.
    lock.unlock();
    if (still_registered_(next.registration)) Deliver(next);
    lock.lock();
  }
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
