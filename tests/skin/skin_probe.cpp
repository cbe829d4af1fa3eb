// Starts a skinned dialog from the layout file given as argument (its pictures beside it).
// Prints "shown WxH" and exits 3 when the window came up; names a broken skin and exits 1.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "skin/base_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString layout = QString::fromLocal8Bit(argv[1]);
  tarvik::skin::CBaseDialog dialog(102, nullptr, layout, QFileInfo(layout).path());
  dialog.show();
  // As a program's main does: a broken skin is named on standard error, exit code 1.
  if (!dialog.SkinError().isEmpty()) {
    std::fprintf(stderr, "skin probe: %s\n", qPrintable(dialog.SkinError()));
    return 1;
  }
  std::printf("shown %dx%d\n", dialog.width(), dialog.height());
  std::fflush(stdout);
  return 3;
}
