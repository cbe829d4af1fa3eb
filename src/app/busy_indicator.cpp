/*
 * Animates a label through ten pictures loaded from jdt1.bmp to jdt10.bmp. Start shows the first
 * picture, and a 50 ms timer steps through the rest, wrapping after the tenth, so one cycle lasts
 * 500 ms. Stop halts the stepping and hides the label 100 ms later.
 */
#include "app/busy_indicator.h"

#include "skin/placement.h"
#include "skin/skin_picture.h"

namespace tarvik::app {
namespace {
constexpr int kFramePeriodMs = 50;
constexpr int kLingerMs = 100;
}  // namespace

BusyIndicator::BusyIndicator(QWidget& window, const platform::IniDocument& layout,
                             const QString& skin_folder)
    : picture_(new QLabel(&window)) {
  skin::PlaceControl(*picture_, layout, u"BUTTONINFO", u"CONTROL_JDTStatic");
  picture_->hide();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    frames_[i] = QPixmap::fromImage(
        skin::LoadPicture(skin_folder + QStringLiteral("/jdt%1.bmp").arg(i + 1)));
  }
  timer_.setInterval(kFramePeriodMs);
  connect(&timer_, &QTimer::timeout, this, &BusyIndicator::NextFrame);
  hide_later_.setSingleShot(true);
  hide_later_.setInterval(kLingerMs);
  connect(&hide_later_, &QTimer::timeout, picture_, &QWidget::hide);
}

void BusyIndicator::Start() {
  // A restart within the 100 ms linger cancels the pending hide.
  hide_later_.stop();
  running_ = true;
  frame_ = 0;
  picture_->setPixmap(frames_[0]);
  picture_->show();
  picture_->raise();
  timer_.start();
}

void BusyIndicator::Stop() {
  running_ = false;
  timer_.stop();
  hide_later_.start();
}

void BusyIndicator::NextFrame() {
  // After frame 9 the index wraps back to 0.
  frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
  picture_->setPixmap(frames_[static_cast<std::size_t>(frame_)]);
}

}  // namespace tarvik::app
