// tarvik-skin-demo [--skins DIR] [--screenshot FILE] [--hover KEY]... [--press KEY]...
//
// Opens the main window's skin (DIR/Main.ini, default the Skins folder beside the program) as a
// skinned window whose buttons react to the mouse. With --screenshot it shows the hover look on
// the --hover keys (the first by moving the pointer onto it) and the pressed look on the --press
// keys, saves the window as a PNG and ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "demo_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Shows the main window's skin."));
  parser.addHelpOption();
  const QCommandLineOption skins_option(
      QStringLiteral("skins"), QStringLiteral("Skin folder (holds Main.ini)."),
      QStringLiteral("DIR"), QCoreApplication::applicationDirPath() + QStringLiteral("/Skins"));
  const QCommandLineOption screenshot_option(QStringLiteral("screenshot"),
                                             QStringLiteral("Save the window as a PNG and quit."),
                                             QStringLiteral("FILE"));
  const QCommandLineOption hover_option(
      QStringLiteral("hover"), QStringLiteral("Skin key shown under the mouse (screenshot)."),
      QStringLiteral("KEY"));
  const QCommandLineOption press_option(QStringLiteral("press"),
                                        QStringLiteral("Skin key shown pressed (screenshot)."),
                                        QStringLiteral("KEY"));
  parser.addOptions({skins_option, screenshot_option, hover_option, press_option});
  parser.process(app);

  const QString skins = parser.value(skins_option);
  if (!QFileInfo::exists(skins + QStringLiteral("/Main.ini"))) {
    std::fprintf(stderr, "tarvik-skin-demo: no Main.ini in %s (build the skin or give --skins)\n",
                 qPrintable(skins));
    return 1;
  }

  tarvik::skin_demo::DemoWindow window(skins);
  bool skin_failed = false;
  QObject::connect(&window, &tarvik::skin::CBaseDialog::StartFailed, [&](const QString& error) {
    std::fprintf(stderr, "tarvik-skin-demo: %s\n", qPrintable(error));
    skin_failed = true;
  });
  if (!parser.isSet(screenshot_option)) {
    window.exec();
    return skin_failed ? 1 : 0;
  }

  window.show();
  if (skin_failed) return 1;
  const QStringList hover_keys = parser.values(hover_option);
  // The first hover key gets the real pointer (the window system then reports the hover); the
  // others, and any the pointer could not reach, are shown hovered by a synthetic enter.
  QTimer::singleShot(500, &window, [&] {
    if (!hover_keys.isEmpty()) window.MovePointerTo(hover_keys.first());
  });
  int result = 0;
  QTimer::singleShot(1000, &window, [&] {
    for (const QString& key : hover_keys) {
      tarvik::skin::CPngButton* button = window.Button(key);
      if (button == nullptr) {
        std::fprintf(stderr, "tarvik-skin-demo: no button %s\n", qPrintable(key));
      } else if (button->IsHovered()) {
        std::printf("%s: hovered by the pointer\n", qPrintable(key));
      } else {
        window.ForceHover(key);
      }
    }
    for (const QString& key : parser.values(press_option)) {
      if (!window.ForcePressed(key))
        std::fprintf(stderr, "tarvik-skin-demo: no button %s\n", qPrintable(key));
    }
    const QString file = parser.value(screenshot_option);
    if (!window.Screenshot().save(file, "PNG")) {
      std::fprintf(stderr, "tarvik-skin-demo: cannot write %s\n", qPrintable(file));
      result = 1;
    }
    window.done(QDialog::Accepted);
    app.quit();
  });
  app.exec();
  return result;
}
