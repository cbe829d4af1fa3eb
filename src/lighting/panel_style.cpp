/*
 * Builds the Qt style sheet for the panel's labels and combo boxes, covering the editable combo's
 * inner line edit and its drop-down list, returned as one string that gives them the skin's dark
 * colours.
 */
#include "lighting/panel_style.h"

namespace tarvik::lighting {

QString PanelStyleSheet() {
  // Card #171a21, fields #0b0d11, lines #272b35, text #e6eaf1, accent #2ee6ff.
  return QStringLiteral(R"(
QLabel { color: #c9d0db; background: transparent; font-size: 13px; }
QComboBox {
  color: #e6eaf1; background: #0b0d11; border: 1px solid #272b35; border-radius: 5px;
  padding: 1px 8px; font-size: 13px;
  selection-background-color: #1d4f5c; selection-color: #e6eaf1;
}
QComboBox:focus { border-color: #2ee6ff; }
QComboBox QLineEdit { color: #e6eaf1; background: transparent; border: none; }
QComboBox QAbstractItemView {
  color: #e6eaf1; background: #0b0d11; border: 1px solid #272b35;
  selection-background-color: #1d4f5c;
}
)");
}

}  // namespace tarvik::lighting
