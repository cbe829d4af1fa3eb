// Runs work on the thread of a window from any thread. From the window's own thread the work
// runs at once; from another it is queued, and the caller may wait until it ran. Once closed
// (on the way out), no work runs any more and no caller waits: a worker never waits for a
// window that is going away.
#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tarvik::app {

class UiCall {
 public:
  explicit UiCall(QObject& context);

  // With wait: returns once the work ran, or at once when the calls are (or become) closed.
  void Run(std::function<void()> work, bool wait);
  void Close();
  bool closed() const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
  };
  QObject& context_;
  // Shared with queued work, which may run after a caller stopped waiting.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tarvik::app
