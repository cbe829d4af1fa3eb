// The skinned dialog base: a frameless window drawn from its background picture, shaped by its
// outline picture and moved by dragging anywhere on it. Controls are placed by the records of
// its layout file.
#pragma once

#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include "platform/ini_document.h"

namespace tarvik::skin {

class CBaseDialog : public QDialog {
  Q_OBJECT

 public:
  // layout_folder holds the pictures that the layout file names (no trailing '/').
  CBaseDialog(int template_id, QWidget* parent, QString layout_file, QString layout_folder);
  ~CBaseDialog() override;

  int TemplateId() const { return template_id_; }
  const QString& LayoutFile() const { return layout_file_; }
  const QString& LayoutFolder() const { return layout_folder_; }
  // The layout file as read by the last ApplySkin.
  const platform::IniDocument& Layout() const { return layout_; }
  const QPixmap& Background() const { return background_; }
  const QImage& Outline() const { return outline_; }
  bool IsBusy() const { return busy_; }
  // Between the start (first show) and OK or Cancel.
  bool IsStarted() const { return started_; }

  // Reads the layout file, loads the SCREEN pictures, sizes the window to the background and
  // shapes it by the outline. False when the layout file or a SCREEN picture cannot be read:
  // then SkinError() says which, and the window keeps what it had.
  [[nodiscard]] bool ApplySkin();
  // Why the last ApplySkin failed; empty after a success.
  const QString& SkinError() const { return skin_error_; }
  // Why the last start failed; windows that start more than their skin say more.
  virtual QString StartError() const { return skin_error_; }

 signals:
  // A start failed (a broken skin, or what the window needs): the window does not show. The
  // program decides what to do.
  void StartFailed(const QString& error);

 public:
  // Runs the start (OnInitDialog) without showing the window, as a window that starts hidden
  // does; a later show does not start it again. False when the start failed.
  [[nodiscard]] bool Start();
  void setVisible(bool visible) override;
  // OK and Cancel release the two pictures; the next start loads them again.
  void done(int result) override;

 protected:
  // Runs at each start, before the window first shows: the base applies the skin. Windows
  // override it, call it first and then place their controls. False stops the start: the
  // window does not show.
  virtual bool OnInitDialog();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int template_id_;
  QString layout_file_;
  QString layout_folder_;
  platform::IniDocument layout_;
  QPixmap background_;
  QImage outline_;
  QString skin_error_;
  bool busy_ = false;
  bool started_ = false;
  // Dragging by hand where the window system cannot move the window itself.
  bool dragging_ = false;
  QPoint drag_offset_;
};

// The program's windows close only by their own buttons: Enter and Esc, which would close a
// dialog, are taken here (accepted, true); any other key is left alone (false).
bool SwallowClosingKey(QKeyEvent& event);

}  // namespace tarvik::skin
