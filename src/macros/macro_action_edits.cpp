/*
 * Implements the action-list edits as functions over the vector and values passed in, with no
 * state kept between calls. Inserting hands delays along so each one stays with the action it
 * follows, and moving uses a rotation that keeps each action's own delay. The delay and cycles
 * fields share one decimal parser that saturates, so very long digit strings are clamped rather
 * than overflowing.
 */
#include "macros/macro_action_edits.h"

#include <algorithm>
#include <cstdint>

namespace tarvik::macros {
namespace {

constexpr int kDelayStepMs = 10;
constexpr int kMinCycles = 1;
constexpr int kMaxCycles = 255;
// Far past every limit the fields have, and far from overflowing.
constexpr int64_t kSaturation = int64_t{1} << 40;

// Digits with an optional sign; saturates instead of overflowing.
std::optional<int64_t> ParseDecimal(QStringView text) {
  text = text.trimmed();
  bool negative = false;
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text = text.mid(1);
  }
  if (text.isEmpty()) return std::nullopt;
  int64_t value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    // The value never exceeds 2^40, so value*10+9 stays far below the int64 limit. A string of
    // twenty nines ends at 2^40.
    value = std::min(value * 10 + (c.unicode() - u'0'), kSaturation);
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<int> InsertRecordedAction(std::vector<MacroAction>& actions, int selected,
                                        keys::KeyCode key, Direction direction, int gap_ms) {
  if (actions.size() >= static_cast<std::size_t>(kMaxActions)) return std::nullopt;
  const int size = static_cast<int>(actions.size());
  // A selection of -1 or past the end appends the action; a selection of 2 inserts it at 3.
  const int at = selected >= 0 && selected < size ? selected + 1 : size;
  MacroAction added{0, key, direction};
  // Example: the action before has delay 50 and the gap is 30. That action now takes 30 and the
  // new one takes 50.
  if (at > 0) {
    MacroAction& before = actions[static_cast<std::size_t>(at - 1)];
    added.delay_ms = before.delay_ms;
    before.delay_ms = std::clamp(gap_ms, 0, kMaxDelayMs);
  }
  actions.insert(actions.begin() + at, added);
  return at;
}

std::optional<int> MoveAction(std::vector<MacroAction>& actions, int from, MoveTarget target) {
  const int size = static_cast<int>(actions.size());
  if (from < 0 || from >= size) return std::nullopt;
  int to = from;
  switch (target) {
    case MoveTarget::kTop:
      to = 0;
      break;
    case MoveTarget::kUp:
      to = std::max(from - 1, 0);
      break;
    case MoveTarget::kDown:
      to = std::min(from + 1, size - 1);
      break;
    case MoveTarget::kBottom:
      to = size - 1;
      break;
  }
  const auto first = actions.begin();
  if (to < from) {
    // Rotation shifts the range so the element at `from` lands at `to`. Moving d from 3 to 0 turns
    // a b c d into d a b c.
    std::rotate(first + to, first + from, first + from + 1);
  } else if (to > from) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  }
  return to;
}

std::optional<DelayInput> ParseDelayInput(QStringView text) {
  const std::optional<int64_t> value = ParseDecimal(text);
  if (!value) return std::nullopt;
  DelayInput input;
  if (*value < 0) {
    // A negative number leaves delay_ms at 0.
    input.clamped = DelayInput::Clamped::kToMinimum;
  } else if (*value > kMaxDelayMs) {
    input.delay_ms = kMaxDelayMs;
    input.clamped = DelayInput::Clamped::kToMaximum;
  } else {
    // Integer division rounds down to the step: 1234 becomes 1230.
    input.delay_ms = static_cast<int>(*value) / kDelayStepMs * kDelayStepMs;
  }
  return input;
}

int CyclesFromText(QStringView text) {
  // Text that is not a number gives 0, which the clamp turns into 1.
  const int64_t value = ParseDecimal(text).value_or(0);
  return static_cast<int>(std::clamp<int64_t>(value, kMinCycles, kMaxCycles));
}

}  // namespace tarvik::macros
