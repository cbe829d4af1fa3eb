// The program's command line: the two switches of the start-up and the usual --help and
// --version. Pure: reads the arguments, touches nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvik::app {

struct CommandLine {
  bool start = false;    // "/Start": run hidden in the notification area
  bool kill = false;     // "/Kill": end the running instance; wins over /Start
  bool help = false;     // "--help" or "-h": print HelpText() and exit 0
  bool version = false;  // "--version": print VersionText() and exit 0
};

// arguments: everything after the program name. "/Start" and "/Kill" match without regard to
// case; --help, -h and --version match exactly; anything else is ignored.
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments);

// The short usage text for --help, ending in a newline.
[[nodiscard]] QString HelpText();

// "tarvik <version>" and a newline, for --version.
[[nodiscard]] QString VersionText();

}  // namespace tarvik::app
