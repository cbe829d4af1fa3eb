// The window tests' QApplication: one for the test program, made on first use, kept running
// when the last window hides (the program lives in the notification area).
#pragma once

#include <QApplication>

namespace tarvik::app {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) {
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
}

}  // namespace tarvik::app
