/*
 * The prompter's message boxes are shown through a UiCall on the owner window's thread, and the
 * caller blocks until the box is dismissed. The file dialogs are built and run modally on the
 * calling thread itself.
 */
#include "app/ui_prompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

namespace tarvik::app {
namespace {
const QString kFilter = QStringLiteral("(*.tvk) (*.tvk);;(*.*) (*)");
const QString kExtension = QStringLiteral("tvk");
}  // namespace

void UiPrompter::ShowMessage(const QString& text) {
  QWidget* owner = &owner_;
  calls_.Run([owner, text] { QMessageBox::information(owner, QString(), text); }, true);
}

bool UiPrompter::AskYesNo(const QString& text) {
  // Written only by the queued box. When the calls are closed the box never shows, and the false
  // start value is what gets returned.
  auto yes = std::make_shared<bool>(false);
  QWidget* owner = &owner_;
  calls_.Run(
      [owner, text, yes] {
        *yes = QMessageBox::question(owner, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
      },
      true);
  return *yes;
}

std::optional<QString> UiFileChooser::ChooseFileToOpen(const QString& initial_name) {
  QFileDialog dialog(&owner_, QString(), QString(), kFilter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.selectFile(initial_name);
  dialog.setDefaultSuffix(kExtension);
  // A cancelled dialog, or one accepted with no file, gives nullopt. Otherwise the first selected
  // file is returned, which in ExistingFile mode is the only one.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> UiFileChooser::ChooseFileToSave(const QString& initial_name) {
  QFileDialog dialog(&owner_, QString(), QString(), kFilter);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  dialog.selectFile(initial_name);
  dialog.setDefaultSuffix(kExtension);
  // AnyFile mode allows a name that does not exist yet, which is what saving needs.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace tarvik::app
