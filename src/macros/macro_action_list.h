// The action list of the macro page: three columns (key, direction, delay), every row in grey
// text, and in-place editors on the cells of the selected row: a drop-down of the 106 keys in
// key selection list order, a drop-down of the two directions, and a numbers-only delay field.
// The list shows what the macro editor holds; an edit is handed on after its editor closed, so
// a message it causes never interrupts the editor.
#pragma once

#include <QTreeWidget>
#include <functional>

#include "macros/macro_editor.h"

namespace tarvik::macros {

enum class ActionColumn { kKey = 0, kDirection = 1, kDelay = 2 };

struct ActionCellEdit {
  int row = 0;
  ActionColumn column = ActionColumn::kKey;
  QString text;     // the delay field's text
  int choice = -1;  // the drop-down's entry: a key selection list position or a Direction
};

class MacroActionList final : public QTreeWidget {
  Q_OBJECT

 public:
  struct Handlers {
    // A delay field opens on `row` (a recording stops first, so the typing is not recorded).
    std::function<void(int row)> delay_edit_begins;
    std::function<void(const ActionCellEdit&)> cell_edited;
    std::function<void(int row)> row_selected;  // -1: none
  };

  explicit MacroActionList(QWidget* parent = nullptr);
  void SetHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  void SetColumnTitles(const QString& key, const QString& direction, const QString& delay);

  // The editor's actions, its selected one selected and scrolled into view.
  void ShowActions(const MacroEditor& editor);

 private:
  friend class ActionCellDelegate;
  void PostEdit(const ActionCellEdit& edit);

  Handlers handlers_;
  bool showing_ = false;
};

}  // namespace tarvik::macros
