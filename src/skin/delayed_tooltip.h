// A tooltip that appears after the mouse has rested on its widget for a fixed delay, made on
// first use so that buttons without a tip carry no timer.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QTimer;
class QWidget;

namespace tarvik::skin {

inline constexpr int kTooltipDelayMs = 2000;

class DelayedTooltip : public QObject {
  Q_OBJECT

 public:
  explicit DelayedTooltip(QWidget* owner);

  void SetText(const QString& text) { text_ = text; }
  const QString& Text() const { return text_; }
  // An inactive tooltip never shows and hides at once.
  void SetActive(bool active);
  bool IsActive() const { return active_; }
  int DelayMs() const { return kTooltipDelayMs; }
  bool IsPending() const;

  // The mouse rests at this global position: (re)starts the delay.
  void Hover(QPoint global_pos);
  // The mouse left or the owner was pressed.
  void Hide();

 private:
  void Show();

  QWidget* owner_;
  QTimer* timer_;
  QString text_;
  bool active_ = true;
  QPoint global_pos_;
};

}  // namespace tarvik::skin
