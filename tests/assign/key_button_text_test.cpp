// The tooltip and look of a key button, for every kind of assignment.
#include <gtest/gtest.h>

#include "assign/key_button_text.h"
#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

TEST(KeyButtonText, NamesWhatTheKeyIsSetTo) {
  // Resets the texts so the tooltips below come from the built-in defaults.
  text::ResetLanguageTexts();
  macros::MacroRecord jump;
  jump.id = 7;
  jump.name = u"Jump";
  const macros::MacroList macros = {jump};
  const QString a = keys::KeyName(0x01E);
  const QString b = keys::KeyName(0x030);
  // Every assigned tooltip starts with the key's own name followed by "Keys, Set: ". Some kinds
  // then add their target in brackets; the others end right there.
  const QString set = a + QStringLiteral("Keys, Set: ");
  const struct {
    const char* name;
    KeyAssignment record;
    QString tooltip;
    bool assigned;
  } cases[] = {
      {"default", {kKindDefault, 0, 0x030}, a, false},
      {"another key", {kKindKey, 0, 0x030}, set + "Key(" + b + ")", true},
      {"a macro", {kKindMacro, 2, 7}, set + "Macro(Jump)", true},
      {"a macro that is gone", {kKindMacro, 1, 9}, set + "Macro()", true},
      {"media", {kKindMedia, 0, 7}, set + "Media(" + keys::MediaFunctionName(7) + ")", true},
      {"function", {kKindFunction, 0, 4}, set + "Function(Copy)", true},
      {"disabled", {kKindDisabled}, set, true},
      {"program", {kKindLaunch, 0, 12}, set, true},
      {"stop macro", {kKindStopMacro}, set, true},
      {"text", {kKindText}, set, true},
  };
  // Macros are looked up by the record's value, not its middle field. Value 7 finds Jump, while 9
  // finds nothing and gives empty brackets.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the default kind counts as unassigned, even when its value names another key.
    const KeyButtonText text = DescribeKeyButton(a, c.record, macros);
    EXPECT_EQ(text.tooltip, c.tooltip);
    EXPECT_EQ(text.assigned, c.assigned);
  }
  // The label is used exactly as given, even with an empty macro list.
  EXPECT_EQ(DescribeKeyButton(QStringLiteral("G3"), {kKindStopMacro}, {}).tooltip,
            QStringLiteral("G3Keys, Set: "));
}

}  // namespace
}  // namespace tarvik::assign
