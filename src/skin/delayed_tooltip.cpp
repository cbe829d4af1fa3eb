/*
 * Each Hover restarts a single-shot timer, so the tip shows only after the mouse has rested for
 * kTooltipDelayMs. Show then checks again that the tip is active and has text, since either may
 * have changed during the delay.
 */
#include "skin/delayed_tooltip.h"

#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace tarvik::skin {

DelayedTooltip::DelayedTooltip(QWidget* owner)
    : QObject(owner), owner_(owner), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(kTooltipDelayMs);
  connect(timer_, &QTimer::timeout, this, &DelayedTooltip::Show);
}

void DelayedTooltip::SetActive(bool active) {
  active_ = active;
  if (!active_) Hide();
}

bool DelayedTooltip::IsPending() const {
  return timer_->isActive();
}

void DelayedTooltip::Hover(QPoint global_pos) {
  global_pos_ = global_pos;
  if (!active_ || text_.isEmpty()) return;
  timer_->start();
}

void DelayedTooltip::Hide() {
  timer_->stop();
  // Only a visible tip carrying this text is hidden, so another widget's tip stays up.
  if (QToolTip::isVisible() && QToolTip::text() == text_) QToolTip::hideText();
}

void DelayedTooltip::Show() {
  if (!active_ || text_.isEmpty()) return;
  QToolTip::showText(global_pos_, text_, owner_, owner_->rect());
}

}  // namespace tarvik::skin
