/*
 * Bridges Qt key events to the hook rules. While active, an application-wide filter catches
 * presses and releases aimed at the window or its children. It converts them through
 * NativeKeyEventOf and HookEventFromNative, and the handler decides whether Qt stops delivering
 * them.
 */
#include "assign/key_capture_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tarvik::assign {

KeyCaptureFilter::KeyCaptureFilter(QWidget& window, Handler handler)
    : window_(&window), handler_(std::move(handler)) {}

KeyCaptureFilter::~KeyCaptureFilter() {
  // Removing the filter here keeps the application from calling into a destroyed object.
  SetActive(false);
}

void KeyCaptureFilter::SetActive(bool active) {
  // A call with the current state does nothing, so installs and removals stay paired.
  if (active == active_) return;
  active_ = active;
  QCoreApplication* application = QCoreApplication::instance();
  // Without an application instance only the flag changes.
  if (application == nullptr) return;
  if (active) {
    application->installEventFilter(this);
  } else {
    application->removeEventFilter(this);
  }
}

// window_ is a QPointer, so once the window is destroyed it reads as null and no event counts as
// inside.
bool KeyCaptureFilter::IsInsideWindow(QObject* watched) const {
  // Widgets only: the same event reaches the window's QWindow first, and is taken once.
  if (window_ == nullptr || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  return widget == window_ || window_->isAncestorOf(widget);
}

bool KeyCaptureFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !IsInsideWindow(watched))
    return false;
  const std::optional<platform::HookEvent> hook =
      platform::HookEventFromNative(NativeKeyEventOf(*static_cast<QKeyEvent*>(event)));
  // Events with no hook form, or with no handler set, are left for Qt to deliver.
  if (!hook || !handler_) return false;
  return handler_(*hook);
}

platform::NativeKeyEvent NativeKeyEventOf(const QKeyEvent& event) {
  return {event.nativeScanCode(), event.nativeVirtualKey(), event.type() == QEvent::KeyRelease,
          event.isAutoRepeat(), event.modifiers().testFlag(Qt::AltModifier)};
}

}  // namespace tarvik::assign
