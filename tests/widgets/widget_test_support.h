// Helpers of the widget tests: mouse and wheel events sent straight to a widget, and what a
// widget paints.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace tarvik::widgets::testing {

void Press(QWidget& widget, QPoint at);
// A move with the left button held.
void Drag(QWidget& widget, QPoint to);
// A move with no button held.
void Hover(QWidget& widget, QPoint to);
void Release(QWidget& widget, QPoint at);
// angle: eighths of a degree, 120 per notch of a common wheel; positive turns away from the user.
void Wheel(QWidget& widget, int angle);

// What the widget paints, on a transparent picture (grab() would fill the background first).
QImage Painted(QWidget& widget);

}  // namespace tarvik::widgets::testing
