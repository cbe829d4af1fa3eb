// tarvik: the keyboard's configuration program, living in the notification area.
//   tarvik [/Start] [/Kill]   (case-insensitive; --help, --version)
#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/tarvik_app.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments.append(QString::fromLocal8Bit(argv[i]));
  const tarvik::app::CommandLine command_line = tarvik::app::ParseCommandLine(arguments);
  // Answered before anything starts, so they work without a display too.
  if (command_line.help) {
    std::fputs(qPrintable(tarvik::app::HelpText()), stdout);
    return 0;
  }
  if (command_line.version) {
    std::fputs(qPrintable(tarvik::app::VersionText()), stdout);
    return 0;
  }
  QApplication application(argc, argv);
  // The window lives hidden; closing the About dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  tarvik::app::CTarvikApp program(application, command_line);
  return program.Run();
}
