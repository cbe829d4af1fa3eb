// Message boxes and file dialogs for the core's questions. The prompter may be called from a
// keyboard worker: the box then shows on the window's thread while the worker waits for the
// answer (it holds no lock meanwhile). Once the window closes, questions answer No at once.
#pragma once

#include <QString>
#include <QWidget>

#include "app/ui_call.h"
#include "platform/file_chooser.h"
#include "platform/prompter.h"

namespace tarvik::app {

class UiPrompter final : public platform::Prompter {
 public:
  explicit UiPrompter(QWidget& owner) : owner_(owner), calls_(owner) {}
  void ShowMessage(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  void Close() { calls_.Close(); }

 private:
  QWidget& owner_;
  UiCall calls_;
};

// The profile file dialogs: filter "(*.tvk)" and all files, extension "tvk". Window thread only.
class UiFileChooser final : public platform::FileChooser {
 public:
  explicit UiFileChooser(QWidget& owner) : owner_(owner) {}
  std::optional<QString> ChooseFileToOpen(const QString& initial_name) override;
  std::optional<QString> ChooseFileToSave(const QString& initial_name) override;

 private:
  QWidget& owner_;
};

// A chooser that gives the answer the user already gave, so work that needs a file can run
// on a worker after the dialog closed on the window's thread.
class ChosenFile final : public platform::FileChooser {
 public:
  explicit ChosenFile(QString path) : path_(std::move(path)) {}
  std::optional<QString> ChooseFileToOpen(const QString&) override { return path_; }
  std::optional<QString> ChooseFileToSave(const QString&) override { return path_; }

 private:
  QString path_;
};

}  // namespace tarvik::app
