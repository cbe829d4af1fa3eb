/*
 * Forwards each device-session request to the WindowMessages object through a UiCall, waiting only
 * for SendMessage. A separate initialised/closed pair under its own mutex releases a worker
 * blocked in WaitUntilInitialised. That happens either when the window finishes starting or when
 * Close runs.
 */
#include "app/window_sink.h"

namespace tarvik::app {

WindowSink::WindowSink(QObject& context, WindowMessages& window)
    : window_(window), calls_(context) {}

WindowSink::~WindowSink() {
  // Close stops the calls and wakes any waiter before the members they use are destroyed.
  Close();
}

void WindowSink::SetInitialised() {
  {
    std::lock_guard lock(mutex_);
    initialised_ = true;
  }
  changed_.notify_all();
}

bool WindowSink::initialised() const {
  std::lock_guard lock(mutex_);
  return initialised_;
}

void WindowSink::Close() {
  // The calls close before closed_ is set, so a worker woken from WaitUntilInitialised by Close
  // finds any further request already refused.
  calls_.Close();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

void WindowSink::Run(std::function<void(WindowMessages&)> work, bool wait) {
  WindowMessages* window = &window_;
  calls_.Run([window, work = std::move(work)] { work(*window); }, wait);
}

void WindowSink::SendMessage(uint32_t message, uint32_t wparam) {
  Run([message, wparam](WindowMessages& w) { w.HandleMessage(message, wparam); }, true);
}

void WindowSink::PostMessage(uint32_t message, uint32_t wparam) {
  Run([message, wparam](WindowMessages& w) { w.HandleMessage(message, wparam); }, false);
}

void WindowSink::StartTimer(int timer_id, int delay_ms) {
  Run([timer_id, delay_ms](WindowMessages& w) { w.StartWindowTimer(timer_id, delay_ms); }, false);
}

void WindowSink::HideWindow() {
  Run([](WindowMessages& w) { w.HideWindow(); }, false);
}

void WindowSink::SetTrayIcon(int icon) {
  Run([icon](WindowMessages& w) { w.ShowTrayPicture(icon); }, false);
}

void WindowSink::ShowGBank(bool bank_b) {
  Run([bank_b](WindowMessages& w) { w.ShowGBank(bank_b); }, false);
}

void WindowSink::ShowMessage(const std::string& text) {
  // A worker never waits for the user.
  const QString message = QString::fromStdString(text);
  Run([message](WindowMessages& w) { w.ShowMessage(message); }, false);
}

void WindowSink::WaitUntilInitialised() {
  std::unique_lock lock(mutex_);
  // Released either way: after SetInitialised, or after Close on a window that never finished
  // starting.
  changed_.wait(lock, [this] { return initialised_ || closed_; });
}

}  // namespace tarvik::app
