// Edits of a macro's action list that the editor and the recorder share. Pure functions over
// the actions; a delay always belongs to the action it follows.
#pragma once

#include <QStringView>
#include <optional>
#include <vector>

#include "macros/macro_record.h"

namespace tarvik::macros {

// Puts a recorded action right after `selected` (at the end when `selected` is outside the
// list). The delay `gap_ms` is the time since the action before it, so that action takes it
// and the new one takes over that action's old delay; at position 0 the gap is dropped and
// the new action gets 0. Nothing is added to a list of kMaxActions. Gives the new action's
// position.
[[nodiscard]] std::optional<int> InsertRecordedAction(std::vector<MacroAction>& actions,
                                                      int selected, keys::KeyCode key,
                                                      Direction direction, int gap_ms);

enum class MoveTarget { kTop, kUp, kDown, kBottom };

// Moves the action at `from` with its own delay; positions past the ends are clamped. Gives
// its new position, or nothing when `from` is outside the list.
[[nodiscard]] std::optional<int> MoveAction(std::vector<MacroAction>& actions, int from,
                                            MoveTarget target);

// A delay typed into the list, as the action takes it: within 0..kMaxDelayMs and rounded
// down to 10 ms. `clamped` says which end a value outside that range was moved to.
struct DelayInput {
  enum class Clamped { kNone, kToMinimum, kToMaximum };
  int delay_ms = 0;
  Clamped clamped = Clamped::kNone;
};
// Decimal digits with an optional sign and surrounding blanks; anything else (an empty field
// too) gives nothing, and the action keeps its delay.
[[nodiscard]] std::optional<DelayInput> ParseDelayInput(QStringView text);

// The cycles field: a number of 0 or less is 1, 256 or more is 255; text that is no number
// counts as 0.
[[nodiscard]] int CyclesFromText(QStringView text);

}  // namespace tarvik::macros
