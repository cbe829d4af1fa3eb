// The busy picture of the main window (control 1177, CONTROL_JDTStatic): ten pictures shown
// in turn every 50 ms (timer 1050) while a long keyboard operation runs. It animates on the
// window's thread, which stays free because the operation itself runs on a worker.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <array>

#include "platform/ini_document.h"

namespace tarvik::app {

class BusyIndicator final : public QObject {
  Q_OBJECT

 public:
  // Places the picture control on the window from the layout and loads its ten pictures.
  BusyIndicator(QWidget& window, const platform::IniDocument& layout, const QString& skin_folder);

  void Start();
  // Keeps the last picture up a moment, so even a quick operation is seen to have run.
  void Stop();
  bool running() const { return running_; }
  int frame() const { return frame_; }
  QLabel& picture() { return *picture_; }

 private:
  void NextFrame();

  QLabel* picture_;  // owned by the window
  std::array<QPixmap, 10> frames_;
  QTimer timer_;
  QTimer hide_later_;
  int frame_ = 0;
  bool running_ = false;
};

}  // namespace tarvik::app
