/*
 * A table whose column 0 holds a check box, with at most one checked row kept by these methods. A
 * user change reaches CheckItem::setData, which passes it to UserChecks; that asks the optional
 * allowed_ predicate, unchecks the previous row, stores through Store and then emits CheckChanged.
 * Store raises storing_ so its own write is stored directly. SetCheckedRow applies the same rules
 * but emits nothing.
 */
#include "widgets/check_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace tarvik::widgets {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

QTableWidgetItem* TextItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(kLeft);
  return item;
}

}  // namespace

// Column 0's cell. Every change of its check box (mouse, keyboard, assistive technology) passes
// through setData, so the list's rules apply before the change is stored.
class CheckItem : public QTableWidgetItem {
 public:
  static constexpr int kType = QTableWidgetItem::UserType + 1;

  explicit CheckItem(const QString& text) : QTableWidgetItem(text, kType) {
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    setTextAlignment(kLeft);
    setCheckState(Qt::Unchecked);
  }

  QTableWidgetItem* clone() const override { return new CheckItem(*this); }

  void setData(int role, const QVariant& value) override {
    auto* list = qobject_cast<CheckList*>(tableWidget());
    // Before the item is in a table (the constructor's setCheckState) or while Store writes, the
    // value is stored as given; other roles always are.
    if (role != Qt::CheckStateRole || list == nullptr || list->storing_) {
      QTableWidgetItem::setData(role, value);
      return;
    }
    // The requested state is not stored here; UserChecks decides and stores it. PartiallyChecked
    // counts as checked.
    list->UserChecks(row(), value.toInt() != Qt::Unchecked);
  }

 private:
  CheckItem(const CheckItem& other) = default;
};

CheckList::CheckList(QWidget* parent) : QTableWidget(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place; only the check box in column 0 changes.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  // Tab moves the focus out of the list instead of between cells.
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  horizontalHeader()->setDefaultAlignment(kLeft);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
}

void CheckList::SetColumns(const QList<Column>& columns) {
  setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    auto* header = new QTableWidgetItem(columns[c].header);
    header->setTextAlignment(kLeft);
    setHorizontalHeaderItem(c, header);
    // A negative width is clamped to 0.
    horizontalHeader()->resizeSection(c, std::max(0, columns[c].width));
  }
}

int CheckList::AddRow(const QStringList& texts) {
  const int row = rowCount();
  insertRow(row);
  for (int c = 0; c < columnCount(); ++c) {
    // Missing texts give empty cells, texts beyond the column count are ignored, and the new row
    // starts unchecked.
    const QString text = c < texts.size() ? texts[c] : QString();
    if (c == 0) {
      setItem(row, c, new CheckItem(text));
    } else {
      setItem(row, c, TextItem(text));
    }
  }
  return row;
}

bool CheckList::DeleteRow(int row) {
  if (row < 0 || row >= rowCount()) return false;
  // Removing the checked row leaves none checked and emits no CheckChanged.
  removeRow(row);
  return true;
}

void CheckList::ClearRows() {
  setRowCount(0);
}

QString CheckList::Text(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell != nullptr ? cell->text() : QString();
}

bool CheckList::SelectRow(int row) {
  if (row == -1) {
    clearSelection();
    return true;
  }
  if (row < 0 || row >= rowCount()) return false;
  // The current cell moves too, because Space acts on currentRow.
  setCurrentCell(row, 0);
  selectRow(row);
  return true;
}

int CheckList::SelectedRow() const {
  int first = -1;
  // selectedIndexes lists every cell of the selected row; the lowest row is taken, or -1 when
  // nothing is selected.
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (first == -1 || index.row() < first) first = index.row();
  }
  return first;
}

bool CheckList::SetCheckedRow(int row) {
  if (row < -1 || row >= rowCount()) return false;
  // Row -1 unchecks every row. The predicate is asked only for a row not yet checked.
  if (row >= 0 && !IsChecked(row) && allowed_ && !allowed_(row)) return false;
  for (int r = 0; r < rowCount(); ++r)
    Store(r, r == row);
  return true;
}

int CheckList::CheckedRow() const {
  for (int r = 0; r < rowCount(); ++r) {
    if (IsChecked(r)) return r;
  }
  return -1;
}

void CheckList::SetCheckAllowed(CheckAllowed allowed) {
  allowed_ = std::move(allowed);
}

bool CheckList::IsChecked(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell != nullptr && cell->checkState() != Qt::Unchecked;
}

void CheckList::Store(int row, bool checked) {
  QTableWidgetItem* cell = item(row, 0);
  // Unchanged rows and missing cells are skipped, so a caller can store every row.
  if (cell == nullptr || IsChecked(row) == checked) return;
  // The rollback restores storing_ on return, so setData below stores directly without calling
  // UserChecks.
  const QScopedValueRollback<bool> storing(storing_, true);
  cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::UserChecks(int row, bool checked) {
  if (row < 0 || row >= rowCount() || IsChecked(row) == checked) return;
  // A refused check stores nothing, so the box stays unchecked.
  if (checked && allowed_ && !allowed_(row)) return;
  // Example: row 2 checked, user checks row 4: row 2 is unchecked, row 4 checked, then
  // CheckChanged(2, false) and (4, true); signals follow both stores, so handlers see the final
  // state.
  const int cleared = checked ? CheckedRow() : -1;
  if (cleared >= 0) Store(cleared, false);
  Store(row, checked);
  if (cleared >= 0) emit CheckChanged(cleared, false);
  emit CheckChanged(row, checked);
}

void CheckList::keyPressEvent(QKeyEvent* event) {
  // Space checks or unchecks the current row whichever of its cells has the focus.
  const int row = currentRow();
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && row >= 0) {
    UserChecks(row, !IsChecked(row));
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace tarvik::widgets
