// The check list: its columns and rows, at most one check mark whether the user sets it by
// mouse, key or assistive technology, the owner's refusal of rows, and which changes signal.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "skin_test_support.h"
#include "widgets/check_list.h"

namespace tarvik::widgets {
namespace {

using Changes = std::vector<std::pair<int, bool>>;

// Turns each CheckChanged emission into a (row, checked) pair, in the order the signals came.
Changes Signalled(const QSignalSpy& spy) {
  Changes changes;
  for (const QList<QVariant>& arguments : spy)
    changes.emplace_back(arguments.at(0).toInt(), arguments.at(1).toBool());
  return changes;
}

class CheckListTest : public skin::testing::ApplicationTest {
 public:
  // Sets three columns 60, 120 and 230 wide and five rows with an empty first cell. The list is
  // shown so that mouse and key events reach it.
  CheckListTest() {
    list_.resize(420, 200);
    list_.SetColumns({{QStringLiteral("Active"), 60},
                      {QStringLiteral("Name"), 120},
                      {QStringLiteral("Path"), 230}});
    for (int row = 0; row < 5; ++row)
      list_.AddRow({QString(), QStringLiteral("name%1").arg(row), QStringLiteral("/p/")});
    list_.show();
  }

  // A click where the style draws row's check box, as the user would.
  void ClickCheckBox(int row) {
    // Builds the style option the view would use for the row's first cell, so that subElementRect
    // gives the check box rectangle of the current style rather than a guessed offset.
    QStyleOptionViewItem option;
    option.initFrom(list_.viewport());
    option.rect = list_.visualItemRect(list_.item(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = list_.item(row, 0)->checkState();
    const QRect box =
        list_.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list_);
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  }
  void PressSpaceOn(int row) {
    // Selecting the row first makes it the row that the space key acts on.
    ASSERT_TRUE(list_.SelectRow(row));
    QTest::keyClick(&list_, Qt::Key_Space);
  }
  // What assistive technology does.
  void SetCheckState(int row, Qt::CheckState state) {
    // Goes straight to the model with CheckStateRole, bypassing the view's mouse and key handling.
    list_.model()->setData(list_.model()->index(row, 0), state, Qt::CheckStateRole);
  }
  // Counts first cells that are checked or partly checked, so that a second mark left behind shows
  // up.
  int CheckMarks() const {
    int marks = 0;
    for (int row = 0; row < list_.RowCount(); ++row)
      marks += list_.item(row, 0)->checkState() != Qt::Unchecked ? 1 : 0;
    return marks;
  }

  CheckList list_;
};

TEST_F(CheckListTest, ShowsLeftAlignedColumnsWithGridAndWholeRowSelection) {
  const QHeaderView& header = *list_.horizontalHeader();
  ASSERT_EQ(list_.columnCount(), 3);
  const int widths[] = {60, 120, 230};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(header.sectionSize(column), widths[column]);
    EXPECT_EQ(list_.horizontalHeaderItem(column)->textAlignment(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
  }
  EXPECT_EQ(list_.horizontalHeaderItem(2)->text(), "Path");
  EXPECT_TRUE(list_.showGrid());
  EXPECT_FALSE(list_.verticalHeader()->isVisible());
  EXPECT_EQ(list_.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list_.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list_.editTriggers(), QAbstractItemView::NoEditTriggers);

  EXPECT_EQ(list_.RowCount(), 5);
  EXPECT_EQ(list_.Text(3, 1), "name3");
  EXPECT_EQ(list_.Text(3, 2), "/p/");
  // A row or column out of range, including -1, gives an empty text instead of failing.
  EXPECT_EQ(list_.Text(3, 0), "");
  EXPECT_EQ(list_.Text(5, 1), "");
  EXPECT_EQ(list_.Text(0, 3), "");
  EXPECT_EQ(list_.Text(-1, 0), "");
  // Short rows are filled with empty texts; texts beyond the columns are dropped.
  EXPECT_EQ(list_.AddRow({QStringLiteral("a")}), 5);
  EXPECT_EQ(list_.Text(5, 0), "a");
  EXPECT_EQ(list_.Text(5, 2), "");
  EXPECT_EQ(list_.AddRow({"a", "b", "c", "d"}), 6);
  EXPECT_EQ(list_.columnCount(), 3);
  EXPECT_EQ(list_.CheckedRow(), -1);
  EXPECT_EQ(list_.SelectedRow(), -1);
}

// Each way checks row 1, then row 2, then takes row 2 back. Moving the check signals the old row
// as unchecked before the new row as checked.
TEST_F(CheckListTest, TheUsersCheckClearsTheOtherAndCanBeTakenBack) {
  const struct {
    const char* name;
    std::function<void(CheckListTest&, int row)> toggle;
  } ways[] = {
      {"mouse", [](CheckListTest& t, int row) { t.ClickCheckBox(row); }},
      {"space", [](CheckListTest& t, int row) { t.PressSpaceOn(row); }},
      {"assistive",
       [](CheckListTest& t, int row) {
         // The assistive way has no toggle of its own, so it reads the current check to choose the
         // opposite state.
         const bool checked = t.list_.CheckedRow() == row;
         t.SetCheckState(row, checked ? Qt::Unchecked : Qt::Checked);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Clearing with -1 sends no signal, so each way starts with no check before the spy is made.
    ASSERT_TRUE(list_.SetCheckedRow(-1));
    QSignalSpy changed(&list_, &CheckList::CheckChanged);
    way.toggle(*this, 1);
    EXPECT_EQ(list_.CheckedRow(), 1);
    way.toggle(*this, 2);
    EXPECT_EQ(list_.CheckedRow(), 2);
    EXPECT_EQ(CheckMarks(), 1);
    way.toggle(*this, 2);
    EXPECT_EQ(list_.CheckedRow(), -1);
    EXPECT_EQ(CheckMarks(), 0);
    EXPECT_EQ(Signalled(changed), (Changes{{1, true}, {1, false}, {2, true}, {2, false}}));
  }
}

TEST_F(CheckListTest, ARefusedCheckDoesNotStickAndSignalsNothing) {
  // As the profile dialog: rows from 3 on have no on-board profile.
  list_.SetCheckAllowed([](int row) { return row < 3; });
  ASSERT_TRUE(list_.SetCheckedRow(1));
  QSignalSpy changed(&list_, &CheckList::CheckChanged);
  for (const int row : {3, 4}) {
    ClickCheckBox(row);
    PressSpaceOn(row);
    SetCheckState(row, Qt::Checked);
    EXPECT_FALSE(list_.SetCheckedRow(row));
  }
  EXPECT_EQ(list_.CheckedRow(), 1);
  EXPECT_EQ(CheckMarks(), 1);
  EXPECT_TRUE(changed.isEmpty());

  // Row 2 is allowed, so the click moves the check from row 1 to row 2 with two signals.
  ClickCheckBox(2);
  EXPECT_EQ(Signalled(changed), (Changes{{1, false}, {2, true}}));
  // Unchecking is never refused.
  list_.SetCheckAllowed([](int) { return false; });
  ClickCheckBox(2);
  EXPECT_EQ(list_.CheckedRow(), -1);
  EXPECT_EQ(changed.size(), 3);
}

TEST_F(CheckListTest, TheOwnersChangesDoNotSignal) {
  QSignalSpy changed(&list_, &CheckList::CheckChanged);
  EXPECT_TRUE(list_.SetCheckedRow(2));
  EXPECT_TRUE(list_.SetCheckedRow(0));
  EXPECT_EQ(list_.CheckedRow(), 0);
  EXPECT_EQ(CheckMarks(), 1);
  // Only -1 and 0 to RowCount()-1 are accepted, so 5 and -2 fail and leave row 0 checked.
  EXPECT_FALSE(list_.SetCheckedRow(5));
  EXPECT_FALSE(list_.SetCheckedRow(-2));
  EXPECT_EQ(list_.CheckedRow(), 0);

  // Deleting rows: the check moves with its row and goes with it.
  ASSERT_TRUE(list_.SetCheckedRow(3));
  // Deleting row 1 moves row 3 and its check to row 2. Deleting row 2 then removes the checked
  // row, so no check remains.
  EXPECT_TRUE(list_.DeleteRow(1));
  EXPECT_EQ(list_.CheckedRow(), 2);
  EXPECT_EQ(list_.Text(1, 1), "name2");
  EXPECT_TRUE(list_.DeleteRow(2));
  EXPECT_EQ(list_.CheckedRow(), -1);
  EXPECT_FALSE(list_.DeleteRow(3));
  EXPECT_FALSE(list_.DeleteRow(-1));
  EXPECT_EQ(list_.RowCount(), 3);

  // SelectRow(-1) clears the selection and returns true. A row out of range returns false and
  // keeps the selection.
  EXPECT_TRUE(list_.SelectRow(2));
  EXPECT_EQ(list_.SelectedRow(), 2);
  EXPECT_TRUE(list_.SelectRow(1));
  EXPECT_EQ(list_.SelectedRow(), 1);
  EXPECT_FALSE(list_.SelectRow(3));
  EXPECT_EQ(list_.SelectedRow(), 1);
  EXPECT_TRUE(list_.SelectRow(-1));
  EXPECT_EQ(list_.SelectedRow(), -1);

  // ClearRows removes the rows but keeps the columns, and it clears the check without a signal.
  list_.ClearRows();
  EXPECT_EQ(list_.RowCount(), 0);
  EXPECT_EQ(list_.CheckedRow(), -1);
  EXPECT_EQ(list_.columnCount(), 3);
  EXPECT_TRUE(changed.isEmpty());
}

}  // namespace
}  // namespace tarvik::widgets
