// The key assignment dialog's keyboard hooks: an application-wide event filter that, while
// active, turns every key event of a widget inside one window into the keyboard hook's form
// and hands it to a handler, which says whether the event goes no further. Events the hook
// never sees, and those of other windows, pass untouched.
//
// The desktop gives a window only the keys typed while it has the focus, so the Win keys are
// seen (and kept from the desktop) only then; a desktop that takes them for itself first
// never shows them to the program.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/native_key_event.h"

class QKeyEvent;

namespace tarvik::assign {

class KeyCaptureFilter final : public QObject {
 public:
  using Handler = std::function<bool(const platform::HookEvent&)>;

  KeyCaptureFilter(QWidget& window, Handler handler);
  ~KeyCaptureFilter() override;

  // Installs the filter on the application or takes it off.
  void SetActive(bool active);
  bool IsActive() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsInsideWindow(QObject* watched) const;

  QPointer<QWidget> window_;
  Handler handler_;
  bool active_ = false;
};

// What a Qt key event carries, in the form the hook conversion takes.
platform::NativeKeyEvent NativeKeyEventOf(const QKeyEvent& event);

}  // namespace tarvik::assign
