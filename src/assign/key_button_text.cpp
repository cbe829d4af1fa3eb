/*
 * Builds the tooltip and set flag of a keyboard picture button from its assignment record.
 * DescribeKeyButton keeps the bare name for kind 0; otherwise it appends the set prompt and the
 * kind-specific part from SetTo, which finds macros by id through MacroName.
 */
#include "assign/key_button_text.h"

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

// A linear search where the first macro with a matching id wins; an id that no macro has gives an
// empty name rather than a failure.
QString MacroName(const macros::MacroList& macros, uint32_t id) {
  for (const macros::MacroRecord& macro : macros) {
    if (macro.id == id) return QString::fromStdU16String(macro.name);
  }
  return {};
}

// What follows "Keys, Set: " for a record of this kind.
QString SetTo(const KeyAssignment& record, const macros::MacroList& macros) {
  // The prompt text supplies everything before the name and this adds the closing parenthesis, as
  // in Key( then B then ).
  const auto wrapped = [](const char* prefix_key, const QString& name) {
    return text::Text(prefix_key) + name + u')';
  };
  switch (record.kind) {
    case kKindKey:
      return wrapped("KEY_PROMPT_SINGLE", keys::KeyName(static_cast<keys::KeyCode>(record.value)));
    case kKindMacro:
      return wrapped("KEY_PROMPT_MACRO", MacroName(macros, record.value));
    case kKindMedia:
      return wrapped("KEY_PROMPT_MEDIA", keys::MediaFunctionName(static_cast<int>(record.value)));
    case kKindFunction:
      return wrapped("KEY_PROMPT_FUNCTION", keys::KeyFunctionName(static_cast<int>(record.value)));
    // Kinds 1, 3, 5 and 6, and any unknown kind, give an empty string, so the tooltip ends right
    // after the set prompt.
    default:
      return {};
  }
}

}  // namespace

KeyButtonText DescribeKeyButton(const QString& button_name, const KeyAssignment& record,
                                const macros::MacroList& macros) {
  if (record.kind == kKindDefault) return {button_name, false};
  return {button_name + text::Text("KEY_PROMPT_SET") + SetTo(record, macros), true};
}

}  // namespace tarvik::assign
