/*
 * Records every notification passed to First or Second as a Seen value that tests can wait for and
 * inspect. Record copies fields out by byte offset, appends under mutex_, wakes WaitFor through
 * changed_, then runs an optional hook. Clear empties the list and drops the hook.
 */
#include "notification_recorder.h"

#include <cstring>

namespace quellin::testing {
namespace {

// Copies sizeof(T) bytes from base plus offset, so the read needs no alignment.
template <typename T>
T At(const void* base, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
  return value;
}

}  // namespace

Recorder& Recorder::Instance() {
  static Recorder recorder;
  return recorder;
}

int QUELLIN_CALL Recorder::First(const QuellinNotification* notification) {
  return Instance().Record(1, notification);
}

int QUELLIN_CALL Recorder::Second(const QuellinNotification* notification) {
  return Instance().Record(2, notification);
}

int Recorder::Record(int callback, const QuellinNotification* notification) {
  Seen seen;
  seen.callback = callback;
  seen.kind = At<uint32_t>(notification, 0);
  const auto* request = At<const unsigned char*>(notification, 8);
  seen.tag = At<uint32_t>(request, 0);
  seen.count = At<uint32_t>(request, 4);
  const auto* data = At<const uint8_t*>(request, 8);
  const auto* buffer = At<const unsigned char*>(request, 16);
  seen.data_null = data == nullptr;
  seen.buffer_null = buffer == nullptr;
  if (buffer != nullptr) {
    seen.buffer_length = At<uint32_t>(buffer, 0);
    seen.buffer_points_at_data = At<const uint8_t*>(buffer, 28) == data;
  }
  if (data != nullptr) seen.bytes.assign(data, data + seen.count);

  // The hook is copied under the lock and called after it, so a hook that calls Snapshot or
  // SetHook does not deadlock on mutex_.
  std::function<void(const Seen&)> hook;
  {
    std::lock_guard lock(mutex_);
    seen_.push_back(seen);
    hook = hook_;
  }
  changed_.notify_all();
  if (hook) hook(seen);
  return 1;
}

void Recorder::Clear() {
  std::lock_guard lock(mutex_);
  seen_.clear();
  hook_ = nullptr;
}

std::vector<Seen> Recorder::WaitFor(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Also returns on timeout, possibly with fewer than n entries.
  changed_.wait_for(lock, timeout, [&] { return seen_.size() >= n; });
  return seen_;
}

std::vector<Seen> Recorder::Snapshot() {
  std::lock_guard lock(mutex_);
  return seen_;
}

void Recorder::SetHook(std::function<void(const Seen&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace quellin::testing
