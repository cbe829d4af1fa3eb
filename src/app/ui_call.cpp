/*
 * Carries work to the context object's thread through a queued invocation. A shared State holds a
 * mutex, a condition variable and a closed flag, so Close wakes every waiting caller and stops
 * queued work that has not started yet.
 */
#include "app/ui_call.h"

#include <QMetaObject>
#include <QThread>

namespace tarvik::app {

UiCall::UiCall(QObject& context) : context_(context) {}

bool UiCall::closed() const {
  std::lock_guard lock(state_->mutex);
  return state_->closed;
}

void UiCall::Close() {
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
  }
  state_->changed.notify_all();
}

void UiCall::Run(std::function<void()> work, bool wait) {
  if (QThread::currentThread() == context_.thread()) {
    if (!closed()) work();
    return;
  }
  // Shared so that the queued work can still set it after a caller released by Close has already
  // returned; the copied state_ likewise keeps the mutex alive for that work.
  auto done = std::make_shared<bool>(false);
  std::shared_ptr<State> state = state_;
  QMetaObject::invokeMethod(
      &context_,
      [state, done, work = std::move(work)] {
        {
          std::lock_guard lock(state->mutex);
          if (state->closed) return;
        }
        work();
        {
          std::lock_guard lock(state->mutex);
          *done = true;
        }
        state->changed.notify_all();
      },
      Qt::QueuedConnection);
  if (!wait) return;
  std::unique_lock lock(state->mutex);
  state->changed.wait(lock, [&] { return *done || state->closed; });
}

}  // namespace tarvik::app
