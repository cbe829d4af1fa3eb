/*
 * Runs the program once. It loads the language texts and claims the single instance. If another
 * instance already holds the claim, it hands that instance a kill or open request and returns 0.
 * Otherwise it starts the helper executable when one exists, builds the main window and runs the
 * Qt event loop. Hand-overs from later starts reach the window's HandleMessage, and the window's
 * exit request releases the claim before the loop quits.
 */
#include "app/tarvik_app.h"

#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <cstdio>

#include "app/main_ids.h"
#include "app/single_instance.h"
#include "app/tarvik_dlg.h"
#include "device/main_window_sink.h"
#include "platform/app_settings.h"
#include "platform/paths.h"
#include "text/language_texts.h"
#include "tray/tray_icon.h"

namespace tarvik::app {
CTarvikApp::CTarvikApp(QApplication& application, CommandLine command_line)
    : application_(application), command_line_(command_line) {}

int CTarvikApp::Run() {
  const platform::ProgramPaths& paths = platform::Paths();
  text::LoadLanguageTexts(paths.language_file);

  SingleInstance instance;
  const SingleInstance::Claim claim = instance.TryClaim();
  if (command_line_.kill && claim == SingleInstance::Claim::kOtherRunning) {
    (void)instance.SendHandOver(kMsgKill, kTagKill, kHandOverLimit);
    return 0;
  }
  // The flag is handed through the window to the device link.
  if (command_line_.start) auto_open_.store(true);
  if (claim == SingleInstance::Claim::kOtherRunning) {
    // Whether or not it answered, this process is not the first one.
    (void)instance.SendHandOver(device::kMsgOpen, device::kTagOpen, kHandOverLimit);
    return 0;
  }
  // An unusable claim still lets the program run; it just cannot be found by a later start.
  if (claim == SingleInstance::Claim::kUnusable) {
    std::fprintf(stderr, "tarvik: %s; a second start will not find this one\n",
                 qPrintable(instance.Error()));
  }
  // The helper is started only when its file exists, and detached, so it outlives this process.
  if (QFileInfo(paths.daemon_file).isFile()) QProcess::startDetached(paths.daemon_file, {});

  CTarvikDlg::Options options{paths, platform::ExecutableBaseName(), tray::CTrayIcon::Available(),
                              command_line_.start};
  CTarvikDlg window(options, edit_, download_, auto_open_);
  if (!window.Start()) {
    std::fprintf(stderr, "tarvik: %s\n", qPrintable(window.StartError()));
    return 1;
  }
  QObject::connect(
      &instance, &SingleInstance::HandOverReceived, &window,
      [&window](quint32 message, quint32 wparam) { window.HandleMessage(message, wparam); });
  QObject::connect(&window, &CTarvikDlg::ExitRequested, &application_, [&] {
    instance.Release();
    application_.quit();
  });
  application_.exec();
  return 0;
}

}  // namespace tarvik::app
