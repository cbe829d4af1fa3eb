/*
 * Holds an integer position inside [minimum_, maximum_] and paints a track picture and an optional
 * thumb at that position. Every change goes through Move, which clamps, repaints, tells assistive
 * technology and signals only when the change came from the user; SetPosition and SetRange pass
 * by_user false. PositionCentre and PositionAt map between positions and x over the width less an
 * inset at each end. Mouse, wheel and key handlers each turn their input into a Move call.
 */
#include "widgets/picture_slider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "widgets/slider_accessibility.h"

namespace tarvik::widgets {
namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
constexpr double kDisabledOpacity = 0.4;
constexpr int kDefaultWidth = 120;
constexpr int kDefaultHeight = 24;

}  // namespace

PictureSlider::PictureSlider(QWidget* parent) : QWidget(parent) {
  // Installed here so the accessibility factory is in place before any slider is shown.
  InstallSliderAccessibility();
  setFocusPolicy(Qt::StrongFocus);
}

void PictureSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // SetRange(5, 2) gives the single position 5, and Move clamps the old position into it without
  // signalling.
  maximum_ = std::max(minimum, maximum);
  Move(position_, false);
  update();
}

void PictureSlider::SetPosition(int position) {
  Move(position, false);
}

void PictureSlider::SetTrackPicture(const QPixmap& picture, TrackFit fit) {
  track_ = picture;
  fit_ = fit;
  update();
}

void PictureSlider::SetThumbPicture(const QPixmap& picture) {
  thumb_ = picture;
  update();
}

void PictureSlider::SetEndMargin(int pixels) {
  end_margin_ = std::max(0, pixels);
  update();
}

int PictureSlider::Inset() const {
  // Never so large that the first and last positions would cross.
  const int thumb_half = thumb_.deviceIndependentSize().toSize().width() / 2;
  // Width 121 caps the inset at 60; a 30-pixel thumb and a margin of 10 give 15. The cap keeps
  // width - 1 - 2 * inset at zero or more.
  return std::clamp(std::max(end_margin_, thumb_half), 0, std::max(0, (width() - 1) / 2));
}

int PictureSlider::PositionCentre(int position) const {
  const int inset = Inset();
  // 64 bits, so a span near the whole int range times the travel does not overflow.
  const qint64 span = qint64{maximum_} - minimum_;
  // A single-position range puts its only position in the middle.
  if (span == 0) return width() / 2;
  const qint64 travel = width() - 1 - 2 * inset;
  // Adding half the span rounds to the nearest pixel: width 121, inset 10 and range 0..4 give
  // travel 100, so position 1 lands at 10 + (100 + 2) / 4 = 35.
  return inset +
         static_cast<int>((travel * (qint64{Clamped(position)} - minimum_) + span / 2) / span);
}

int PictureSlider::PositionAt(int x) const {
  const int inset = Inset();
  const qint64 span = qint64{maximum_} - minimum_;
  const int travel = width() - 1 - 2 * inset;
  // When the inset fills the widget there is no travel, and every x maps to the minimum.
  if (span == 0 || travel <= 0) return minimum_;
  const qint64 offset = std::clamp(x - inset, 0, travel);
  // Same numbers: x 47 gives offset 37 and (37 * 4 + 50) / 100 = 1, the position whose centre is
  // nearest.
  return static_cast<int>(minimum_ + (offset * span + travel / 2) / travel);
}

QSize PictureSlider::sizeHint() const {
  // The logical size, so a high-DPI picture does not ask for its device pixels.
  if (!track_.isNull()) return track_.deviceIndependentSize().toSize();
  return {kDefaultWidth, kDefaultHeight};
}

int PictureSlider::Clamped(qint64 position) const {
  return static_cast<int>(std::clamp(position, qint64{minimum_}, qint64{maximum_}));
}

bool PictureSlider::Move(qint64 position, bool by_user) {
  const int clamped = Clamped(position);
  // An unchanged clamped value sends nothing: dragging within one position or pressing End at the
  // end repaints and signals nothing.
  if (clamped == position_) return false;
  position_ = clamped;
  update();
  QAccessibleValueChangeEvent change(this, position_);
  QAccessible::updateAccessibility(&change);
  if (by_user) emit PositionChanged(position_);
  return true;
}

void PictureSlider::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
  if (!track_.isNull()) {
    if (fit_ == TrackFit::kStretch) {
      painter.drawPixmap(rect(), track_);
    } else {
      const QSize size = track_.deviceIndependentSize().toSize();
      // The picture's centre is moved onto the widget's centre; parts larger than the widget fall
      // outside it and are not drawn.
      painter.drawPixmap(
          QRect(QPoint(), size).translated(rect().center() - QRect(QPoint(), size).center()),
          track_);
    }
  }
  QRect thumb_area;
  if (!thumb_.isNull()) {
    thumb_area = QRect(QPoint(), thumb_.deviceIndependentSize().toSize());
    thumb_area.moveCenter(QPoint(PositionCentre(position_), height() / 2));
    painter.drawPixmap(thumb_area, thumb_);
  }
  if (hasFocus()) {
    // The skin's pictures carry no focus look of their own.
    painter.setOpacity(1.0);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // With no thumb the focus frame encloses the whole slider.
    focus.rect = thumb_area.isNull() ? rect() : thumb_area;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void PictureSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = true;
  // The press itself jumps to the position under the pointer; later moves continue the drag.
  Move(PositionAt(event->position().toPoint().x()), true);
  event->accept();
}

void PictureSlider::mouseMoveEvent(QMouseEvent* event) {
  // Moves without a press that started here, or after the left button was let go, go to the base
  // class.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  Move(PositionAt(event->position().toPoint().x()), true);
  event->accept();
}

void PictureSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void PictureSlider::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // Up and right move towards the maximum.
  const qint64 turned =
      qint64{wheel_remainder_} + (angle.y() != 0 ? angle.y() : -qint64{angle.x()});
  const qint64 steps = turned / kWheelNotch;
  // Three turns of 40 leave remainders 40 and 80, then make one step with remainder 0. C++ % keeps
  // the sign of turned, so a partial turn back cancels a partial turn forward.
  wheel_remainder_ = static_cast<int>(turned % kWheelNotch);
  // The sum is 64-bit, so a step past the largest int is clamped rather than overflowing.
  if (steps != 0) Move(qint64{position_} + steps, true);
  event->accept();
}

void PictureSlider::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      Move(qint64{position_} - 1, true);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      Move(qint64{position_} + 1, true);
      break;
    case Qt::Key_Home:
      Move(minimum_, true);
      break;
    case Qt::Key_End:
      Move(maximum_, true);
      break;
    default:
      // Returns before accepting, so other keys are left to the base class.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace tarvik::widgets
