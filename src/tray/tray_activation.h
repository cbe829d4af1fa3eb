// Which clicks on the notification-area icon open the main window.
//
// A single click opens it: that is what Linux panels expect, and hosts that speak the
// StatusNotifierItem protocol report only single clicks (Trigger). A double click opens it
// once: on XEmbed trays its first click already arrives as Trigger and its second as
// DoubleClick, so a DoubleClick right after a Trigger is the same gesture and is ignored; a
// DoubleClick on its own (a tray that reports only that) opens.
#pragma once

#include <QSystemTrayIcon>

namespace tarvik::tray {

class TrayActivation {
 public:
  // True when this activation should open the main window.
  [[nodiscard]] bool Opens(QSystemTrayIcon::ActivationReason reason);

 private:
  QSystemTrayIcon::ActivationReason last_ = QSystemTrayIcon::Unknown;
};

}  // namespace tarvik::tray
