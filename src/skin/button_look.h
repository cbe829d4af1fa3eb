// Which look an image button shows in a given state.
#pragma once

namespace tarvik::skin {

enum class Look {
  kNormal,
  kOver,
  kDown,
  kDisabled,
  kChecked,
  kUnselected,  // look pair, selected flag clear
  kSelected,    // look pair, selected flag set
};

struct LookState {
  bool enabled = true;
  bool pair_mode = false;
  bool selected = false;
  bool pressed = false;
  bool hover = false;
  bool checked = false;
};

// Disabled wins over everything, the look pair over the mouse, the mouse over the checked flag.
constexpr Look ChooseLook(const LookState& state) {
  if (!state.enabled) return Look::kDisabled;
  if (state.pair_mode) return state.selected ? Look::kSelected : Look::kUnselected;
  if (state.pressed) return Look::kDown;
  if (state.hover) return Look::kOver;
  if (state.checked) return Look::kChecked;
  return Look::kNormal;
}

}  // namespace tarvik::skin
