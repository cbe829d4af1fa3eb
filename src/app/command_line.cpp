/*
 * Turns the arguments into flags and supplies the help and version texts. A repeated switch just
 * sets the same flag again, and unknown arguments are skipped.
 */
#include "app/command_line.h"

#ifndef TARVIK_VERSION
#error "TARVIK_VERSION must be defined by the build"
#endif

namespace tarvik::app {

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (const QString& argument : arguments) {
    // /start and /START match as well, while the long options match only exactly.
    if (argument.compare(u"/Start", Qt::CaseInsensitive) == 0) {
      line.start = true;
    } else if (argument.compare(u"/Kill", Qt::CaseInsensitive) == 0) {
      line.kill = true;
    } else if (argument == u"--help" || argument == u"-h") {
      line.help = true;
    } else if (argument == u"--version") {
      line.version = true;
    }
  }
  return line;
}

QString HelpText() {
  return QStringLiteral(
      "Usage: tarvik [/Start] [/Kill]\n"
      "Sets up the keyboard's lighting, keys, macros and on-board profiles.\n"
      "\n"
      "  /Start         start hidden in the notification area\n"
      "  /Kill          end the running instance (with none running, start as usual)\n"
      "  -h, --help     show this help and exit\n"
      "  --version      show the version and exit\n"
      "\n"
      "/Start and /Kill match without regard to case; other arguments are ignored.\n"
      "Starting the program while it runs brings up the running one instead.\n");
}

QString VersionText() {
  // TARVIK_VERSION must expand to a string literal, which is joined to the text at compile time.
  return QStringLiteral("tarvik " TARVIK_VERSION "\n");
}

}  // namespace tarvik::app
