// What a key or G button of the keyboard picture says about its assignment: its tooltip, and
// whether it shows the "set" look (any kind but 0).
#pragma once

#include <QString>

#include "assign/key_assignment.h"
#include "macros/macro_record.h"

namespace tarvik::assign {

struct KeyButtonText {
  QString tooltip;
  bool assigned = false;  // the button shows its set look
};

// The button's own name (a key's name, or "G1".."G9") and, unless the record is of kind 0,
// "Keys, Set: " and what it is set to, joined without separators: for key A given key B,
// "AKeys, Set: Key(B)". Macros are named by their id in the list (an empty name when none
// has it); kinds 1, 3, 5 and 6 add nothing after "Keys, Set: ".
[[nodiscard]] KeyButtonText DescribeKeyButton(const QString& button_name,
                                              const KeyAssignment& record,
                                              const macros::MacroList& macros);

}  // namespace tarvik::assign
