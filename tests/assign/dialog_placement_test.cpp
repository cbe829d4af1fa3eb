// Where the assignment dialog opens beside its key button.
#include <gtest/gtest.h>

#include "assign/dialog_placement.h"

namespace tarvik::assign {
namespace {

TEST(DialogPlacement, BesideTheButtonWhereItFits) {
  const QRect screen(0, 0, 1000, 800);
  const QSize dialog(300, 200);
  const struct {
    const char* name;
    QRect button;
    QPoint expected;
  } cases[] = {
      {"fits at the bottom-right corner", {100, 100, 40, 30}, {140, 130}},
      {"touches the screen's right and bottom edges", {660, 570, 40, 30}, {700, 600}},
      {"bottom edge: above the button", {100, 650, 40, 30}, {140, 450}},
      {"right edge: to the left, below", {900, 100, 40, 30}, {600, 130}},
      {"right and bottom edges: to the left, above", {900, 650, 40, 30}, {600, 450}},
      // No place beside the button: the first position, moved onto the screen.
      {"no room anywhere", {0, 0, 1000, 800}, {700, 600}},
      {"right edge, no room to the left", {200, 100, 600, 30}, {700, 130}},
      {"no room above, none to the left", {100, 150, 40, 500}, {140, 600}},
      {"to the left, but neither below nor above", {900, 150, 40, 500}, {700, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceAssignmentDialog(dialog, c.button, screen), c.expected);
  }
}

TEST(DialogPlacement, CountsFromTheScreensOwnOrigin) {
  // A second screen right of the first, with a panel at its top.
  const QRect screen(1920, 40, 1280, 984);
  EXPECT_EQ(PlaceAssignmentDialog({300, 200}, {1930, 50, 40, 30}, screen), QPoint(1970, 80));
  // Taller than the screen: above would cross the panel and to the left would reach the first
  // screen, so it goes as high as the screen allows.
  EXPECT_EQ(PlaceAssignmentDialog({300, 990}, {1930, 60, 40, 30}, screen), QPoint(1970, 40));
  EXPECT_EQ(PlaceAssignmentDialog({300, 200}, {3100, 900, 40, 30}, screen), QPoint(2800, 700));
}

}  // namespace
}  // namespace tarvik::assign
