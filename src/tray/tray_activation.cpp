/*
 * Decides from the current and the previous activation reason whether a tray click opens the main
 * window.
 */
#include "tray/tray_activation.h"

namespace tarvik::tray {

// Every reason becomes the previous one: Trigger then DoubleClick gives true then false, while a
// DoubleClick after Context opens.
bool TrayActivation::Opens(QSystemTrayIcon::ActivationReason reason) {
  const QSystemTrayIcon::ActivationReason previous = last_;
  last_ = reason;
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return true;
    case QSystemTrayIcon::DoubleClick:
      return previous != QSystemTrayIcon::Trigger;
    default:
      return false;
  }
}

}  // namespace tarvik::tray
