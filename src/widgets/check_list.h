// A report list: columns with left-aligned headers, grid lines, whole rows selected one at a
// time, and a check box in column 0 of every row of which at most one is checked. Checking a
// row clears the others; a checked row can be unchecked, leaving none. The owner may refuse
// check marks on some rows.
//
// Rows go through the list's own functions (AddRow, DeleteRow, SetCheckedRow, ...): rows made
// through QTableWidget's functions have no check box.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace tarvik::widgets {

class CheckList : public QTableWidget {
  Q_OBJECT

 public:
  struct Column {
    QString header;
    int width = 0;
  };
  // Whether a row may carry the check mark.
  using CheckAllowed = std::function<bool(int row)>;

  explicit CheckList(QWidget* parent = nullptr);

  // Replaces the columns; rows keep their texts in the columns that remain.
  void SetColumns(const QList<Column>& columns);
  // texts[c] goes to column c (column 0 shows it beside the check box); missing texts are
  // empty and texts beyond the last column are dropped. Returns the new row's index.
  int AddRow(const QStringList& texts);
  // False when there is no such row. A deleted checked row leaves no row checked.
  [[nodiscard]] bool DeleteRow(int row);
  void ClearRows();
  int RowCount() const { return rowCount(); }
  // Empty outside the list.
  QString Text(int row, int column) const;

  // Selects the row (-1 clears the selection). False when there is no such row.
  [[nodiscard]] bool SelectRow(int row);
  // The first selected row, -1 when none.
  int SelectedRow() const;

  // Checks the row and clears the others (-1 clears every check), without signalling. False,
  // and nothing changes, when there is no such row or the row may not be checked.
  [[nodiscard]] bool SetCheckedRow(int row);
  // The checked row, -1 when none.
  int CheckedRow() const;
  // Applies to the user's checks and SetCheckedRow; an empty function allows every row. A
  // check mark already in place stays.
  void SetCheckAllowed(CheckAllowed allowed);

 signals:
  // The user checked or unchecked a row. Checking a row while another is checked first tells
  // of the other row's clearing (checked false), then of the new check.
  void CheckChanged(int row, bool checked);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class CheckItem;

  bool IsChecked(int row) const;
  // The user's check or uncheck of a row, on its way into the row's check box.
  void UserChecks(int row, bool checked);
  // Stores a check state without the user's rules.
  void Store(int row, bool checked);

  CheckAllowed allowed_;
  // True while the list itself writes check states.
  bool storing_ = false;
};

}  // namespace tarvik::widgets
