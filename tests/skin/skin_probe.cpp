// Starts a skinned dialog from the layout file given as argument (its pictures beside it).
// Prints "shown WxH" and exits 3 when the window came up.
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
  std::printf("shown %dx%d\n", dialog.width(), dialog.height());
  std::fflush(stdout);
  return 3;
}
