/*
 * Shows a macro editor's actions in a three-column tree and turns in-place cell edits into
 * ActionCellEdit values. The delegate builds an editor for each column and fills it from the
 * item's stored role data. On commit it passes the edit to PostEdit, which queues it for the
 * cell_edited handler instead of writing the cell. ShowActions rewrites the rows from the editor
 * and sets `showing_` while doing so, so the selection it sets is not reported back as a user
 * choice.
 */
#include "macros/macro_action_list.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include "keys/key_codes.h"
#include "keys/key_info_table.h"

namespace tarvik::macros {

// The in-place editors. What they choose goes to the list's handler, not into the cell: the
// list is redrawn from the editor afterwards.
class ActionCellDelegate final : public QStyledItemDelegate {
 public:
  // Parented to the list, so it is deleted together with it.
  explicit ActionCellDelegate(MacroActionList& list) : QStyledItemDelegate(&list), list_(list) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& index) const override {
    switch (static_cast<ActionColumn>(index.column())) {
      case ActionColumn::kKey: {
        auto* keys_box = new QComboBox(parent);
        // Entries are added in list-position order, so a combo index equals the key selection list
        // position that ShowActions stores in Qt::UserRole.
        for (int position = 0; position < keys::kListSize; ++position)
          keys_box->addItem(keys::ListName(position));
        keys_box->setMaxVisibleItems(16);
        return keys_box;
      }
      case ActionColumn::kDirection: {
        auto* directions = new QComboBox(parent);
        directions->addItem(DirectionText(Direction::kPress));
        directions->addItem(DirectionText(Direction::kRelease));
        return directions;
      }
      case ActionColumn::kDelay: {
        // The handler runs before the field exists, so a recording can stop before any typing.
        if (list_.handlers_.delay_edit_begins) list_.handlers_.delay_edit_begins(index.row());
        auto* field = new QLineEdit(parent);
        // Digits only, as a number field takes them; the editor rounds and caps the value.
        static const QRegularExpression kDigits(QStringLiteral("[0-9]{0,9}"));
        field->setValidator(new QRegularExpressionValidator(kDigits, field));
        return field;
      }
    }
    return nullptr;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // The stored role data is a key list position or a Direction value, which matches the
      // combo's entry order.
      box->setCurrentIndex(index.data(Qt::UserRole).toInt());
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
      field->setText(index.data(Qt::DisplayRole).toString());
      // Selecting all lets typing replace the old delay.
      field->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                    const QModelIndex& index) const override {
    ActionCellEdit edit{index.row(), static_cast<ActionColumn>(index.column()), {}, -1};
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      edit.choice = box->currentIndex();
      // An unchanged drop-down sends nothing. The delay field is always posted, even when its text
      // is unchanged.
      if (edit.choice == index.data(Qt::UserRole).toInt()) return;  // nothing chosen
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
      edit.text = field->text();
    }
    list_.PostEdit(edit);
  }

 private:
  MacroActionList& list_;
};

MacroActionList::MacroActionList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(3);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // A click on a cell of the selected row edits it.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setItemDelegate(new ActionCellDelegate(*this));
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  setColumnWidth(0, 70);
  setColumnWidth(1, 60);
  setColumnWidth(2, 70);
  // Ignored while ShowActions runs. A null current item is reported as -1.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (showing_ || !handlers_.row_selected) return;
    handlers_.row_selected(current == nullptr ? -1 : indexOfTopLevelItem(current));
  });
}

void MacroActionList::SetColumnTitles(const QString& key, const QString& direction,
                                      const QString& delay) {
  setHeaderLabels({key, direction, delay});
}

void MacroActionList::ShowActions(const MacroEditor& editor) {
  showing_ = true;
  // The grey is the palette's disabled text brush.
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  const std::vector<MacroAction>& actions = editor.Actions();
  const int rows = static_cast<int>(actions.size());
  // Items are kept where the count allows, so a long macro is not rebuilt on every event.
  while (topLevelItemCount() > rows)
    delete takeTopLevelItem(topLevelItemCount() - 1);
  // New items are editable and grey. Kept items retain the flags and colour they were created
  // with.
  while (topLevelItemCount() < rows) {
    auto* item = new QTreeWidgetItem(this);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    for (int column = 0; column < 3; ++column)
      item->setForeground(column, grey);
  }
  // The text and role data of every row are rewritten, including rows whose item was kept.
  for (int row = 0; row < rows; ++row) {
    QTreeWidgetItem* item = topLevelItem(row);
    const ActionRowText text = editor.RowText(row);
    const MacroAction& action = actions[static_cast<std::size_t>(row)];
    item->setText(0, text.key);
    item->setData(0, Qt::UserRole, keys::ListPositionOf(action.key));
    item->setText(1, text.direction);
    item->setData(1, Qt::UserRole, static_cast<int>(action.direction));
    item->setText(2, text.delay);
  }
  const int selected = editor.SelectedAction();
  // An out-of-range selection leaves no current item and no selection.
  if (selected >= 0 && selected < rows) {
    setCurrentItem(topLevelItem(selected));
    scrollToItem(topLevelItem(selected));
  } else {
    setCurrentItem(nullptr);
    clearSelection();
  }
  showing_ = false;
}

void MacroActionList::PostEdit(const ActionCellEdit& edit) {
  // Queued so the handler runs from the event loop after the cell editor has closed. The edit is
  // captured by value.
  QMetaObject::invokeMethod(
      this,
      [this, edit] {
        if (handlers_.cell_edited) handlers_.cell_edited(edit);
      },
      Qt::QueuedConnection);
}

}  // namespace tarvik::macros
