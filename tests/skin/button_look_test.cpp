// The look an image button shows, for every combination of its state.
#include <gtest/gtest.h>

#include "skin/button_look.h"

namespace tarvik::skin {
namespace {

// Priority seen in the table: disabled wins over everything, pair mode shows only selected or
// unselected and ignores the mouse, pressed beats hover and checked, and hover beats checked.
// Selected means nothing outside pair mode.
TEST(ButtonLook, NamedCases) {
  const struct {
    const char* name;
    LookState state;
    Look look;
  } cases[] = {
      {"idle", {}, Look::kNormal},
      {"hover", {.hover = true}, Look::kOver},
      {"pressed under the mouse", {.pressed = true, .hover = true}, Look::kDown},
      {"checked", {.checked = true}, Look::kChecked},
      {"checked under the mouse", {.hover = true, .checked = true}, Look::kOver},
      {"checked and pressed", {.pressed = true, .checked = true}, Look::kDown},
      {"disabled", {.enabled = false}, Look::kDisabled},
      {"disabled, hovered and pressed",
       {.enabled = false, .pressed = true, .hover = true},
       Look::kDisabled},
      {"disabled in pair mode",
       {.enabled = false, .pair_mode = true, .selected = true},
       Look::kDisabled},
      {"pair, unselected", {.pair_mode = true}, Look::kUnselected},
      {"pair, selected", {.pair_mode = true, .selected = true}, Look::kSelected},
      {"pair ignores the mouse",
       {.pair_mode = true, .pressed = true, .hover = true},
       Look::kUnselected},
      {"selected flag without pair mode", {.selected = true}, Look::kNormal},
  };
  // The case name goes into the failure message, so a failing row is named.
  for (const auto& c : cases)
    EXPECT_EQ(ChooseLook(c.state), c.look) << c.name;
}

}  // namespace
}  // namespace tarvik::skin
