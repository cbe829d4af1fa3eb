/*
 * Keeps the macro page's working list apart from the shared edit copy: Load copies the macros
 * under the edit copy's mutex, later operations change only list_, and ApplyMacroList hands the
 * list back through macros::ApplyMacroList. current_ indexes list_ and selected_action_ indexes
 * the current macro's actions; MakeCurrent clears the action selection and reloads cycles_
 * whenever the current macro changes. Changes to the macro list itself are refused while
 * recording_ is set, but action edits are not, so a recording can keep inserting. A change that
 * succeeds sets modified_, which ApplyMacroList clears. Questions and messages go through the
 * Prompter, and a "no" answer leaves the list as it was.
 */
#include "macros/macro_editor.h"

#include <algorithm>
#include <mutex>

#include "keys/key_codes.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

// A shared empty vector, so Actions() can return a reference when no macro is current; HasRow then
// sees size 0 and rejects every row.
const std::vector<MacroAction> kNoActions;

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The length comes from text.size(), so the copy needs no terminator in the source.
std::u16string ToU16(QStringView text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// A language text with its "%d" filled in.
QString TextWithNumber(std::string_view key, int number) {
  // QString::replace fills every "%d" in the text, not only the first.
  return text::Text(key).replace(QStringLiteral("%d"), QString::number(number));
}

}  // namespace

QString DirectionText(Direction direction) {
  return direction == Direction::kPress ? QStringLiteral("↓") : QStringLiteral("  ↑");
}

MacroEditor::MacroEditor(assign::EditCopy& edit, platform::Prompter& prompter)
    : edit_(edit), prompter_(prompter) {}

// Clearing new_flag marks every loaded macro as already applied, which DeleteCurrent uses to
// decide whether keys may still play it.
void MacroEditor::Load() {
  {
    std::lock_guard lock(edit_.mutex());
    list_ = edit_.data().macros;
  }
  for (MacroRecord& macro : list_)
    macro.new_flag = 0;
  current_ = -1;
  name_counter_ = 0;
  cycles_ = 1;
  selected_action_ = -1;
  recording_ = false;
  modified_ = false;
}

QString MacroEditor::NameAt(int index) const {
  // An index outside the list gives an empty string.
  if (index < 0 || index >= static_cast<int>(list_.size())) return {};
  return ToQString(list_[static_cast<std::size_t>(index)].name);
}

void MacroEditor::SelectById(uint32_t id) {
  // An empty list leaves no macro current; an id that is not found falls back to index 0, so a
  // non-empty list always shows a page.
  if (list_.empty()) {
    MakeCurrent(-1);
    return;
  }
  const auto found =
      std::find_if(list_.begin(), list_.end(), [id](const MacroRecord& m) { return m.id == id; });
  MakeCurrent(found == list_.end() ? 0 : static_cast<int>(found - list_.begin()));
}

bool MacroEditor::Switch(int index) {
  if (recording_ || index < 0 || index >= static_cast<int>(list_.size())) return false;
  MakeCurrent(index);
  // The key plays the selected macro once the dialog applies.
  modified_ = true;
  return true;
}

bool MacroEditor::Add() {
  if (recording_) return false;
  // The limit is checked before NextDefaultName runs, so a refused add does not advance the name
  // counter.
  if (list_.size() >= static_cast<std::size_t>(kMaxMacros)) {
    prompter_.ShowMessage(TextWithNumber("MACRO_ERR_MAX", kMaxMacros));
    return false;
  }
  // The counter restarts only when the list is empty; otherwise it keeps climbing, so a default
  // name freed by a delete is not handed out again at once.
  if (list_.empty()) name_counter_ = 0;
  list_.push_back(NewMacro(NextDefaultName()));
  MakeCurrent(static_cast<int>(list_.size()) - 1);
  modified_ = true;
  return true;
}

bool MacroEditor::Rename(QStringView text) {
  if (recording_) return false;
  // With the list empty, the typed name makes a new macro at the front instead of being lost; with
  // macros present but none current, the edit is refused.
  if (list_.empty()) {
    list_.insert(list_.begin(), NewMacro(StoredMacroName(ToU16(text))));
    MakeCurrent(0);
  } else if (MacroRecord* macro = CurrentMacro()) {
    macro->name = StoredMacroName(ToU16(text));
  } else {
    return false;
  }
  modified_ = true;
  return true;
}

bool MacroEditor::DeleteCurrent() {
  const MacroRecord* macro = CurrentMacro();
  if (recording_ || macro == nullptr) return false;
  // A macro with new_flag 1 was added since Load, so it is deleted without asking; otherwise the
  // user is asked only when IsMacroReferenced finds keys that play it.
  if (macro->new_flag == 0 && IsMacroReferenced(edit_, macro->id) &&
      !prompter_.AskYesNo(text::Text("MACRO_DELETE_CONFIRM_OF_KEYS"))) {
    return false;
  }
  const int removed = current_;
  list_.erase(list_.begin() + removed);
  current_ = -1;
  // Deleting index 0 of three makes the old second macro current at index 0; deleting index 2 of
  // three makes index 1 current.
  MakeCurrent(list_.empty() ? -1 : std::max(removed - 1, 0));
  modified_ = true;
  return true;
}

QString MacroEditor::SetCyclesText(QStringView text) {
  // cycles_ changes even when no macro is current; the value then only reaches the field.
  cycles_ = CyclesFromText(text);
  if (MacroRecord* macro = CurrentMacro()) macro->cycles = static_cast<uint8_t>(cycles_);
  modified_ = true;
  bool number = false;
  const int typed = text.trimmed().toInt(&number);
  // The typed text comes back unchanged only when it reads as the kept number, so "007" stays when
  // cycles_ is 7. Empty text, or a number that differs from the kept one, comes back as
  // QString::number(cycles_).
  return number && typed == cycles_ ? text.toString() : QString::number(cycles_);
}

const std::vector<MacroAction>& MacroEditor::Actions() const {
  const MacroRecord* macro = CurrentMacro();
  return macro == nullptr ? kNoActions : macro->actions;
}

ActionRowText MacroEditor::RowText(int row) const {
  // A row outside the list gives three empty texts.
  if (!HasRow(row)) return {};
  const MacroAction& action = Actions()[static_cast<std::size_t>(row)];
  return {keys::KeyName(action.key), DirectionText(action.direction),
          QString::number(action.delay_ms)};
}

void MacroEditor::SelectAction(int row) {
  selected_action_ = HasRow(row) ? row : -1;
}

bool MacroEditor::BeginDelayEdit(int row) {
  // The recording stops even when the row turns out to be invalid.
  StopRecording();
  return HasRow(row);
}

std::optional<int> MacroEditor::SetDelayText(int row, QStringView text) {
  if (!HasRow(row)) return std::nullopt;
  MacroAction& action = (*CurrentActions())[static_cast<std::size_t>(row)];
  const std::optional<DelayInput> input = ParseDelayInput(text);
  // Text that is not a number returns the old delay and leaves modified_ alone, so the cell can
  // show the value again.
  if (!input) return action.delay_ms;
  if (input->clamped == DelayInput::Clamped::kToMaximum) {
    prompter_.ShowMessage(TextWithNumber("MACRO_ACTION_ERR_DELAY_MAX", kMaxDelayMs));
  } else if (input->clamped == DelayInput::Clamped::kToMinimum) {
    prompter_.ShowMessage(TextWithNumber("MACRO_ACTION_ERR_DELAY_MIN", 0));
  }
  action.delay_ms = input->delay_ms;
  modified_ = true;
  return action.delay_ms;
}

bool MacroEditor::SetActionKey(int row, int list_position) {
  const keys::KeyCode key = keys::ListCode(list_position);
  // ListCode giving 0 means the position has no key, and such a choice is refused.
  if (!HasRow(row) || key == 0) return false;
  (*CurrentActions())[static_cast<std::size_t>(row)].key = key;
  modified_ = true;
  return true;
}

bool MacroEditor::SetActionDirection(int row, Direction direction) {
  if (!HasRow(row)) return false;
  (*CurrentActions())[static_cast<std::size_t>(row)].direction = direction;
  modified_ = true;
  return true;
}

bool MacroEditor::DeleteSelectedAction() {
  if (!HasRow(selected_action_)) return false;
  std::vector<MacroAction>& actions = *CurrentActions();
  actions.erase(actions.begin() + selected_action_);
  selected_action_ = -1;
  modified_ = true;
  return true;
}

bool MacroEditor::ClearActions() {
  std::vector<MacroAction>* actions = CurrentActions();
  // The question is asked only when there is something to clear.
  if (actions == nullptr || actions->empty()) return false;
  if (!prompter_.AskYesNo(text::Text("MACRO_ACTION_CLEAR_CONFIRM"))) return false;
  actions->clear();
  selected_action_ = -1;
  modified_ = true;
  return true;
}

bool MacroEditor::MoveSelectedAction(MoveTarget target) {
  if (!HasRow(selected_action_)) return false;
  // MoveAction returns the action's new index; the selection follows it, so repeated moves keep
  // working on the same action.
  const std::optional<int> moved = MoveAction(*CurrentActions(), selected_action_, target);
  if (!moved) return false;
  selected_action_ = *moved;
  modified_ = true;
  return true;
}

bool MacroEditor::AddRecordedAction(int gap_ms, keys::KeyCode key, Direction direction) {
  std::vector<MacroAction>* actions = CurrentActions();
  if (actions == nullptr) return false;
  // InsertRecordedAction returns the new row's index, or nothing when the macro is full. Selecting
  // that row makes the next recorded event go in after it, which keeps the recorded order.
  const std::optional<int> added =
      InsertRecordedAction(*actions, selected_action_, key, direction, gap_ms);
  if (!added) return false;
  selected_action_ = *added;
  modified_ = true;
  return true;
}

bool MacroEditor::StartRecording() {
  if (CurrentMacro() == nullptr) return false;
  recording_ = true;
  return true;
}

MacroPageControls MacroEditor::Controls() const {
  return {!recording_, CurrentMacro() != nullptr};
}

MacroListApplied MacroEditor::ApplyMacroList() {
  // Recording stops before the list is written, so after an apply the page is idle and unmodified.
  StopRecording();
  const MacroListApplied applied = macros::ApplyMacroList(edit_, list_);
  modified_ = false;
  return applied;
}

MacroRecord* MacroEditor::CurrentMacro() {
  // Guards both -1 and an index left past the end of a shortened list.
  if (current_ < 0 || current_ >= static_cast<int>(list_.size())) return nullptr;
  return &list_[static_cast<std::size_t>(current_)];
}

const MacroRecord* MacroEditor::CurrentMacro() const {
  return const_cast<MacroEditor*>(this)->CurrentMacro();
}

std::vector<MacroAction>* MacroEditor::CurrentActions() {
  MacroRecord* macro = CurrentMacro();
  return macro == nullptr ? nullptr : &macro->actions;
}

bool MacroEditor::HasRow(int row) const {
  return row >= 0 && row < static_cast<int>(Actions().size());
}

// An index of -1 leaves cycles_ at its last value.
void MacroEditor::MakeCurrent(int index) {
  current_ = index;
  selected_action_ = -1;
  if (const MacroRecord* macro = CurrentMacro()) cycles_ = macro->cycles;
}

std::u16string MacroEditor::NextDefaultName() {
  // A name is skipped while any macro's name begins with it (Macro1 while Macro10 exists).
  // Each name rules out only its own prefixes, so the search ends.
  for (;;) {
    ++name_counter_;
    const std::u16string candidate = DefaultMacroName(name_counter_);
    const QString prefix = ToQString(candidate);
    const bool taken = std::any_of(list_.begin(), list_.end(), [&](const MacroRecord& m) {
      return ToQString(m.name).startsWith(prefix, Qt::CaseInsensitive);
    });
    if (!taken) return candidate;
  }
}

uint16_t MacroEditor::LowestFreeId() const {
  // Returns the first id in 1..kMaxMacros that no macro uses; for example, ids 1, 2 and 4 in use
  // give 3.
  for (uint16_t id = 1; id <= kMaxMacros; ++id) {
    const bool used =
        std::any_of(list_.begin(), list_.end(), [id](const MacroRecord& m) { return m.id == id; });
    if (!used) return id;
  }
  return 0;  // not reached: fewer than 100 macros leave an id of 1..100 free
}

// A new macro gets new_flag 1, so DeleteCurrent can remove it without asking about keys.
MacroRecord MacroEditor::NewMacro(std::u16string name) const {
  MacroRecord macro;
  macro.name = std::move(name);
  macro.cycles = 1;
  macro.new_flag = 1;
  macro.id = LowestFreeId();
  return macro;
}

}  // namespace tarvik::macros
