// Where the key assignment dialog opens: beside the key button it was opened from, on the
// screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvik::assign {

// The dialog's top-left corner. It opens at the button's bottom-right corner. When it would
// leave the screen (its available area) there to the right or at the bottom, it goes above the
// button at the same horizontal position when it fits there; else, when it fits to the left
// of the button, its right edge goes to the button's left edge, below the button when it fits
// there, else above it when it fits there. In every other case it takes the first position
// moved the least distance that brings it wholly onto the screen (its top-left corner onto
// the screen when it is larger than the screen), so that its buttons can always be reached.
[[nodiscard]] QPoint PlaceAssignmentDialog(QSize dialog, const QRect& button, const QRect& screen);

}  // namespace tarvik::assign
