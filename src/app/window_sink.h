// How the device session, which works on threads of its own, reaches the main window: every
// request runs on the window's thread. A "send" from a worker waits until the window has
// handled it (as a window message send would); from the window's thread it runs at once.
//
// On the way out the window calls Close() before it destroys the session: from then on no
// request reaches the window and nothing waits for it, so the session's worker can finish
// and no thread ever waits for a thread that waits for it.
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "app/ui_call.h"
#include "device/main_window_sink.h"

namespace tarvik::app {

// The window's side, called on its thread.
class WindowMessages {
 public:
  virtual ~WindowMessages() = default;
  virtual void HandleMessage(uint32_t message, uint32_t wparam) = 0;
  virtual void StartWindowTimer(int timer_id, int delay_ms) = 0;
  virtual void HideWindow() = 0;
  virtual void ShowTrayPicture(int icon) = 0;
  virtual void ShowGBank(bool bank_b) = 0;
  virtual void ShowMessage(const QString& text) = 0;
};

class WindowSink final : public device::MainWindowSink {
 public:
  // context: the window object, whose thread runs every request.
  WindowSink(QObject& context, WindowMessages& window);
  ~WindowSink() override;
  WindowSink(const WindowSink&) = delete;
  WindowSink& operator=(const WindowSink&) = delete;

  // The window has finished its initialisation: WaitUntilInitialised returns.
  void SetInitialised();
  bool initialised() const;
  // No request reaches the window from now on and no caller waits any more.
  void Close();

  void SendMessage(uint32_t message, uint32_t wparam) override;
  void PostMessage(uint32_t message, uint32_t wparam) override;
  void StartTimer(int timer_id, int delay_ms) override;
  void HideWindow() override;
  void SetTrayIcon(int icon) override;
  void ShowGBank(bool bank_b) override;
  void ShowMessage(const std::string& text) override;
  void WaitUntilInitialised() override;

 private:
  void Run(std::function<void(WindowMessages&)> work, bool wait);

  WindowMessages& window_;
  UiCall calls_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool initialised_ = false;
  bool closed_ = false;
};

}  // namespace tarvik::app
