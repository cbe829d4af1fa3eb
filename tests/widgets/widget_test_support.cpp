/*
 * Builds synthetic mouse and wheel events and delivers them with QCoreApplication::sendEvent, so
 * the widget handles each one before the call returns, without being shown and without the real
 * pointer moving. Press, Drag, Hover and Release differ only in event type and buttons: Drag
 * reports the left button held, Hover reports none. Wheel turns at the widget's centre. Painted
 * renders the widget onto a transparent image, so pixels it leaves untouched keep alpha 0.
 */
#include "widget_test_support.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tarvik::widgets::testing {
namespace {

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

void Press(QWidget& widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void Drag(QWidget& widget, QPoint to) {
  SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void Hover(QWidget& widget, QPoint to) {
  SendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
}

void Release(QWidget& widget, QPoint at) {
  SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Wheel(QWidget& widget, int angle) {
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&widget, &event);
}

QImage Painted(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // Converting out of premultiplied form gives plain colour values that compare directly with
  // qRgb.
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tarvik::widgets::testing
