// The program's start: the command line, the single instance, the language texts and the main
// window, hidden in the notification area until it is opened.
#pragma once

#include <QApplication>
#include <atomic>

#include "app/command_line.h"
#include "assign/settings_copy.h"

namespace tarvik::app {

class CTarvikApp {
 public:
  CTarvikApp(QApplication& application, CommandLine command_line);
  // Runs the program; the process's exit code. 0 on every path of a normal start, a hand-over
  // to the running instance and the exit path; 1 when the program cannot start (a broken
  // install), after one line on standard error that says why.
  int Run();

 private:
  QApplication& application_;
  CommandLine command_line_;
  // The settings copies and their locks live as long as the program.
  assign::EditCopy edit_;
  assign::DownloadCopy download_;
  std::atomic<bool> auto_open_{false};
};

}  // namespace tarvik::app
