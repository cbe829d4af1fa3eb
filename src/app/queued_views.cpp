/*
 * Posts each function to the window's thread through its event loop, in the order asked.
 */
#include "app/queued_views.h"

#include <QMetaObject>

namespace tarvik::app {

void Queue::operator()(std::function<void()> work) const {
  // Once the window is destroyed the QPointer reads null, so the work is dropped.
  if (!window_) return;
  QMetaObject::invokeMethod(window_.data(), std::move(work), Qt::QueuedConnection);
}

}  // namespace tarvik::app
