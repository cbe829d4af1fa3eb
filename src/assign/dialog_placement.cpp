#include "assign/dialog_placement.h"

#include <algorithm>

namespace tarvik::assign {
namespace {

// Edges as the window system counts them: right and bottom lie just outside the rectangle.
int RightOf(const QRect& r) {
  return r.x() + r.width();
}
int BottomOf(const QRect& r) {
  return r.y() + r.height();
}

bool Fits(const QRect& dialog, const QRect& screen) {
  return dialog.x() >= screen.x() && dialog.y() >= screen.y() &&
         RightOf(dialog) <= RightOf(screen) && BottomOf(dialog) <= BottomOf(screen);
}

bool FitsHorizontally(int left, int width, const QRect& screen) {
  return left >= screen.x() && left + width <= RightOf(screen);
}

bool FitsVertically(int top, int height, const QRect& screen) {
  return top >= screen.y() && top + height <= BottomOf(screen);
}

// The nearest start at or after low from which length units end by high; low when none does.
int Clamp(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

QPoint PlaceAssignmentDialog(QSize dialog, const QRect& button, const QRect& screen) {
  const QPoint first(RightOf(button), BottomOf(button));
  if (Fits(QRect(first, dialog), screen)) return first;

  const int above = button.y() - dialog.height();
  if (Fits(QRect(QPoint(first.x(), above), dialog), screen)) return {first.x(), above};

  const int left = button.x() - dialog.width();
  if (FitsHorizontally(left, dialog.width(), screen)) {
    if (FitsVertically(first.y(), dialog.height(), screen)) return {left, first.y()};
    if (FitsVertically(above, dialog.height(), screen)) return {left, above};
  }
  // Left where it stands, part of it (OK and Cancel, at its bottom) could be off the screen.
  return {Clamp(first.x(), dialog.width(), screen.x(), RightOf(screen)),
          Clamp(first.y(), dialog.height(), screen.y(), BottomOf(screen))};
}

}  // namespace tarvik::assign
