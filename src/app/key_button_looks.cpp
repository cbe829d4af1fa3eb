/*
 * Sets each key button and G button of the main window to show whether the chosen profile's record
 * is assigned, with a tooltip that describes it. The edit copy is read under its mutex.
 */
#include "app/key_button_looks.h"

#include <mutex>

#include "assign/key_button_text.h"
#include "keys/key_codes.h"

namespace tarvik::app {
namespace {

void Show(skin::CPngButton* button, const assign::KeyButtonText& text) {
  if (button == nullptr) return;
  button->SetChecked(text.assigned, true);
  button->SetTooltip(text.tooltip, true);
}

}  // namespace

void RefreshKeyButtons(const MainButtons& buttons, assign::EditCopy& edit, int profile,
                       bool g_bank_b) {
  if (profile < 0 || profile > 2 || !buttons.built()) return;
  std::lock_guard lock(edit.mutex());
  const assign::SettingsData& data = edit.data();
  for (std::size_t i = 0; i < keys::kKeyButtons.size(); ++i) {
    const keys::KeyCode code = keys::kKeyButtons[i].code;
    const assign::KeyAssignment record = data.image.Record(profile, keys::KeyIndexOf(code));
    Show(buttons.KeyButton(static_cast<keys::ButtonIndex>(i)),
         assign::DescribeKeyButton(keys::KeyName(code), record, data.macros));
  }
  for (int n = 0; n < keys::kGButtonCount; ++n) {
    // Which record a G button shows depends on g_bank_b as well as n.
    const assign::KeyAssignment record =
        data.image.Record(profile, keys::GButtonRecord(n, g_bank_b));
    Show(buttons.GButton(n),
         assign::DescribeKeyButton(QStringLiteral("G%1").arg(n + 1), record, data.macros));
  }
}

}  // namespace tarvik::app
