/*
 * Returns the style sheet the assignment dialog sets on itself: a dark scheme for labels, fields,
 * lists, combo boxes, tree headers, check boxes, scroll bars and tooltips, with a cyan border on
 * the focused field. A line edit whose object name is FUNC_KEY_INPUT gets larger, bold,
 * accent-coloured text.
 */
#include "assign/composite_style.h"

namespace tarvik::assign {

// A raw string literal keeps the sheet's braces and hash signs as written; scroll-bar arrow
// buttons are given zero height so only the handle shows.
QString CompositeStyleSheet() {
  // Card #171a21, fields #0b0d11, lines #272b35, text #e6eaf1, muted #868f9e, accent #2ee6ff.
  return QStringLiteral(R"(
QLabel { color: #c9d0db; background: transparent; font-size: 13px; }
QLineEdit, QComboBox, QListWidget, QTreeWidget {
  color: #e6eaf1; background: #0b0d11; border: 1px solid #272b35; border-radius: 5px;
  selection-background-color: #1d4f5c; selection-color: #e6eaf1; font-size: 13px;
}
QLineEdit:focus, QComboBox:focus, QListWidget:focus, QTreeWidget:focus { border-color: #2ee6ff; }
QLineEdit#FUNC_KEY_INPUT { font-size: 16px; font-weight: 600; color: #2ee6ff; }
QComboBox { padding: 1px 6px; }
QComboBox:disabled, QLineEdit:disabled { color: #5d6573; }
QComboBox QAbstractItemView {
  color: #e6eaf1; background: #0b0d11; border: 1px solid #272b35;
  selection-background-color: #1d4f5c;
}
QListWidget::item { min-height: 22px; }
QListWidget::item:selected, QTreeWidget::item:selected { background: #1d4f5c; color: #e6eaf1; }
QHeaderView::section {
  color: #868f9e; background: #171a21; border: none; border-bottom: 1px solid #272b35;
  padding: 3px 4px; font-size: 12px;
}
QCheckBox { color: #c9d0db; background: transparent; font-size: 13px; spacing: 8px; }
QCheckBox::indicator {
  width: 14px; height: 14px; border: 1px solid #4a5261; border-radius: 3px; background: #0b0d11;
}
QCheckBox::indicator:hover { border-color: #2ee6ff; }
QCheckBox::indicator:checked { background: #2ee6ff; border-color: #2ee6ff; }
QScrollBar:vertical { background: #0b0d11; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #343a46; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
QToolTip { color: #e6eaf1; background: #171a21; border: 1px solid #272b35; }
)");
}

}  // namespace tarvik::assign
