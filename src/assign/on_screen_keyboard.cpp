/*
 * Looks up a desktop on-screen keyboard program in PATH and launches it detached from this
 * process.
 */
#include "assign/on_screen_keyboard.h"

#include <QProcess>
#include <QStandardPaths>

namespace tarvik::assign {

QString OnScreenKeyboardProgram() {
  // The order is the preference: when both are installed, onboard is the one returned.
  for (const char* name : {"onboard", "florence"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return {};
}

bool StartOnScreenKeyboard() {
  const QString program = OnScreenKeyboardProgram();
  // The && short-circuits, so startDetached is never called with an empty program.
  return !program.isEmpty() && QProcess::startDetached(program, {});
}

}  // namespace tarvik::assign
