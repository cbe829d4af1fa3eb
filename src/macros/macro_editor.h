// The macro page of the key assignment dialog as a model: the dialog's own copies of the
// macros, the current macro and its actions, and the recording flag. The dialog calls these
// operations and redraws from the state; questions and messages go through the Prompter.
//
// Edits of the actions and cycles go straight into the current macro's copy, so Macros()
// always shows the list as Apply would write it. Nothing reaches the edit copy before
// ApplyMacroList.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "assign/settings_copy.h"
#include "macros/macro_action_edits.h"
#include "macros/macro_record.h"
#include "macros/macro_references.h"
#include "platform/prompter.h"

namespace tarvik::macros {

// The direction column: "↓" for a press, "  ↑" for a release.
QString DirectionText(Direction direction);

// One row of the action list as drawn: key name, direction, delay in ms.
struct ActionRowText {
  QString key;
  QString direction;
  QString delay;
};

// Which controls of the macro page take input now.
struct MacroPageControls {
  // The name list 1126, Add 1017 and Delete 1018: not while recording.
  bool macro_list = true;
  // Record 1020 and the action buttons 1021..1026: while a macro is selected.
  bool action_buttons = false;
};

class MacroEditor {
 public:
  MacroEditor(assign::EditCopy& edit, platform::Prompter& prompter);

  // Copies of the edit copy's macros with their new flags cleared; no macro selected, the
  // cycles field at 1, the name counter at 0, not recording, not modified.
  void Load();

  // --- The macro list.
  const MacroList& Macros() const { return list_; }
  QString NameAt(int index) const;
  // -1 when no macro is selected.
  int Current() const { return current_; }
  // The page shown: the macro with this id, else the first (none when the list is empty).
  void SelectById(uint32_t id);
  // Another entry of the name list chosen; it counts as a change, as the key will play it.
  // False for an index outside the list or while recording.
  [[nodiscard]] bool Switch(int index);
  // A new macro with the next free default name and the lowest free id, selected. At 100
  // macros the user is told so and nothing is added. False when nothing was added.
  [[nodiscard]] bool Add();
  // The name list's edit field changed: renames the current macro, or makes the first macro
  // with this name when the list is empty. Names need not be unique.
  [[nodiscard]] bool Rename(QStringView text);
  // Deletes the current macro; when keys play it (and it was applied before), only after the
  // user agrees. The previous macro (or the first) becomes current. The keys are set back by
  // ApplyMacroList. False when nothing was deleted.
  [[nodiscard]] bool DeleteCurrent();

  // --- The cycles field.
  int Cycles() const { return cycles_; }
  // The field's text changed: gives the text it should show (rewritten when the number was
  // outside 1..255).
  QString SetCyclesText(QStringView text);

  // --- The actions of the current macro (none when no macro is selected).
  const std::vector<MacroAction>& Actions() const;
  ActionRowText RowText(int row) const;
  // -1 when no action is selected.
  int SelectedAction() const { return selected_action_; }
  // -1, or a row outside the list, selects none.
  void SelectAction(int row);
  // A click on the delay cell of `row`: a recording stops, so the typing is not recorded.
  // False when there is no such row.
  [[nodiscard]] bool BeginDelayEdit(int row);
  // The delay cell's text when its editing ends: the value the action took (the cell shows
  // it). Above 40000 ms the user is told the maximum; below 0 the minimum. Text that is no
  // number leaves the delay as it was. Nothing for a row outside the list.
  [[nodiscard]] std::optional<int> SetDelayText(int row, QStringView text);
  // The key column: the key at `list_position` of the key selection list (keys::ListCode).
  [[nodiscard]] bool SetActionKey(int row, int list_position);
  [[nodiscard]] bool SetActionDirection(int row, Direction direction);
  // The selected action goes; the others keep their delays. None is selected after it.
  [[nodiscard]] bool DeleteSelectedAction();
  // All actions go, when there are some and the user agrees.
  [[nodiscard]] bool ClearActions();
  // The selected action moves (clamped at the ends) and stays selected.
  [[nodiscard]] bool MoveSelectedAction(MoveTarget target);
  // A recorded key event with the time since the one before (already clamped by the
  // recorder): inserted after the selected action (see InsertRecordedAction) and selected.
  // False when no macro is selected or it holds 2000 actions.
  [[nodiscard]] bool AddRecordedAction(int gap_ms, keys::KeyCode key, Direction direction);

  // --- Recording (started and fed by MacroRecorder).
  bool Recording() const { return recording_; }
  // False when no macro is selected.
  [[nodiscard]] bool StartRecording();
  void StopRecording() { recording_ = false; }

  MacroPageControls Controls() const;
  // Something changed since Load or the last ApplyMacroList: the dialog's Apply is offered.
  bool Modified() const { return modified_; }

  // Stops a recording, then writes the list into the edit copy (see macros::ApplyMacroList);
  // the result names the key records the window must redraw.
  [[nodiscard]] MacroListApplied ApplyMacroList();

 private:
  MacroRecord* CurrentMacro();
  const MacroRecord* CurrentMacro() const;
  std::vector<MacroAction>* CurrentActions();
  bool HasRow(int row) const;
  void MakeCurrent(int index);
  std::u16string NextDefaultName();
  uint16_t LowestFreeId() const;
  MacroRecord NewMacro(std::u16string name) const;

  assign::EditCopy& edit_;
  platform::Prompter& prompter_;
  MacroList list_;
  int current_ = -1;
  int name_counter_ = 0;
  int cycles_ = 1;
  int selected_action_ = -1;
  bool recording_ = false;
  bool modified_ = false;
};

}  // namespace tarvik::macros
