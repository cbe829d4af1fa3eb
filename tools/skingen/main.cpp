// tarvik-skingen --source DIR --skins DIR [--version TEXT]
// Renders the default skin from the sources in --source into --skins. Runs without a window
// system (QT_QPA_PLATFORM=offscreen); fonts still need a QGuiApplication.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "skingen.h"

namespace {

using tarvik::skingen::Context;
using tarvik::skingen::SourceError;

void CopyVerbatim(const QString& from, const QString& to) {
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw SourceError{QStringLiteral("cannot copy ") + from};
  // Sources may be read-only in a packaging build; the copy is ours to replace next time.
  QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                           QFile::ReadOther);
}

void Run(const Context& ctx) {
  if (!QDir().mkpath(ctx.skins)) throw SourceError{QStringLiteral("cannot create ") + ctx.skins};
  tarvik::skingen::WriteMainWindow(ctx);
  tarvik::skingen::WriteDialog(ctx, QStringLiteral("composite.json"),
                               QStringLiteral("Composite.ini"));
  tarvik::skingen::WriteDialog(ctx, QStringLiteral("profile.json"), QStringLiteral("Profile.ini"));
  tarvik::skingen::WriteIcons(ctx);
  tarvik::skingen::WriteUserColours(ctx);
  CopyVerbatim(ctx.source + QStringLiteral("/language.ini"),
               ctx.skins + QStringLiteral("/language.ini"));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  Context ctx;
  ctx.version = QStringLiteral("0");
  for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == u"--source") {
      ctx.source = args[i + 1];
    } else if (args[i] == u"--skins") {
      ctx.skins = args[i + 1];
    } else if (args[i] == u"--version") {
      ctx.version = args[i + 1];
    }
  }
  if (ctx.source.isEmpty() || ctx.skins.isEmpty()) {
    std::fprintf(stderr, "usage: tarvik-skingen --source DIR --skins DIR [--version TEXT]\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  try {
    Run(ctx);
  } catch (const SourceError& e) {
    std::fprintf(stderr, "tarvik-skingen: %s\n", qPrintable(e.message));
    return 1;
  }
  std::printf("tarvik-skingen: skin written to %s in %lld ms\n", qPrintable(ctx.skins),
              static_cast<long long>(timer.elapsed()));
  return 0;
}
