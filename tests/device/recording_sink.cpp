/*
 * Turns each call from the device session into one text line, message values in lowercase hex and
 * timer and icon values in decimal, appended to a list under one mutex. A condition variable lets
 * a test hold the session in WaitUntilInitialised until SetInitialised, while WaitForWaiter tells
 * the test once that wait has begun.
 */
#include "recording_sink.h"

#include <cstdio>

namespace tarvik::testing {
namespace {
// Lowercase hex with no prefix or padding: 0 gives "0"; 16 chars hold the 8 digits of any
// uint32_t.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}
}  // namespace

void RecordingSink::SendMessage(uint32_t message, uint32_t wparam) {
  Record("send " + Hex(message) + " " + Hex(wparam));
}

void RecordingSink::PostMessage(uint32_t message, uint32_t wparam) {
  Record("post " + Hex(message) + " " + Hex(wparam));
}

void RecordingSink::StartTimer(int timer_id, int delay_ms) {
  Record("timer " + std::to_string(timer_id) + " " + std::to_string(delay_ms));
}

void RecordingSink::WaitUntilInitialised() {
  std::unique_lock lock(mutex_);
  // The waiter count is raised and announced before waiting, which is what wakes WaitForWaiter.
  ++waiters_;
  initialised_changed_.notify_all();
  initialised_changed_.wait(lock, [this] { return initialised_; });
  --waiters_;
}

void RecordingSink::WaitForWaiter() {
  std::unique_lock lock(mutex_);
  initialised_changed_.wait(lock, [this] { return waiters_ > 0; });
}

void RecordingSink::SetInitialised() {
  {
    std::lock_guard lock(mutex_);
    initialised_ = true;
  }
  // Notified after the lock is released, so woken waiters can take the mutex at once.
  initialised_changed_.notify_all();
}

void RecordingSink::ClearInitialised() {
  std::lock_guard lock(mutex_);
  initialised_ = false;
}

std::vector<std::string> RecordingSink::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void RecordingSink::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void RecordingSink::Record(std::string event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

}  // namespace tarvik::testing
