// The About dialog: the program's icon, the product and notice lines of the language file, the
// skin's web address as a link, and OK. One at a time: asking again while it is open only
// brings it to the front. Its window exists only while it is shown; every opening reads the
// texts anew.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvik::tray {

struct AboutSources {
  QString language_file;
  QString main_skin_file;  // for SCREEN/Link
  QIcon program_icon;
};

// The dialog window itself; F1 asks for the help page.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(const AboutSources& sources);

 signals:
  void HelpRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class CAboutDlg : public QObject {
  Q_OBJECT

 public:
  explicit CAboutDlg(AboutSources sources, QObject* parent = nullptr);
  ~CAboutDlg() override;

  // Opens the dialog (modeless, without a parent), or raises the one that is open.
  void ShowAbout();
  // The open dialog, or null.
  AboutWindow* Window() const { return window_; }

 signals:
  // F1 in the dialog: the main window opens the help page.
  void HelpRequested();

 private:
  AboutSources sources_;
  QPointer<AboutWindow> window_;
};

// A menu caption as a window title: without its mnemonic ("&About" and "关于(&A)" give
// "About" and "关于"); "&&" stands for one '&'.
[[nodiscard]] QString WithoutMnemonic(const QString& caption);

}  // namespace tarvik::tray
