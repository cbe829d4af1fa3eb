// The main window's side of the key assignment dialog: opening it from a key button, a G
// button or the macro button, the pressed look of its button while it is open, and restoring
// the default assignments.
#include "app/main_ids.h"
#include "app/tarvik_dlg.h"
#include "assign/assignment_target.h"
#include "assign/restore_defaults.h"
#include "lighting/lighting_panel.h"
#include "text/language_texts.h"

namespace tarvik::app {

void CTarvikDlg::OpenAssignment(int control_id) {
  // In lighting mode a key click paints the key instead; G buttons still open their dialog.
  if (PaintInLightingMode(control_id)) return;
  if (composite_ != nullptr || !running_ || !buttons_.built()) return;  // one at a time
  const int button_id = control_id == kIdMacro ? assign::kMacroEditingControlId : control_id;

  assign::Tarvik_DlgComposite::Context context;
  context.layout_file = options_.paths.composite_skin_file;
  context.skin_folder = options_.paths.composite_skin_folder;
  context.edit = &edit_;
  context.prompter = &prompter_;
  context.settings = &settings_;
  context.clock = &clock_;
  context.macro_capacity = running_->session->macro_capacity();
  context.key_buttons_changed = [this] { RefreshKeys(); };
  context.main_modified = [this] { SetModified(true); };
  std::unique_ptr<assign::Tarvik_DlgComposite> dialog = assign::Tarvik_DlgComposite::Create(
      std::move(context), button_id, current_profile_, g_bank_b_, this);
  if (!dialog) return;  // not a button that carries an assignment

  skin::CPngButton* button = buttons_.ById(button_id);
  const QRect beside = button != nullptr ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size())
                                         : frameGeometry();
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog.get(), &QDialog::finished, this, &CTarvikDlg::OnAssignmentClosed);
  if (!dialog->OpenBeside(beside)) {
    prompter_.ShowMessage(dialog->StartError());
    return;
  }
  if (button != nullptr) button->setDown(true);
  composite_button_ = button;
  composite_ = dialog.release();  // a child of this window; it deletes itself on closing
}

void CTarvikDlg::OnAssignmentClosed() {
  if (composite_button_ != nullptr) composite_button_->setDown(false);
  composite_button_.clear();
  composite_.clear();
}

void CTarvikDlg::RestoreDefaults() {
  if (!prompter_.AskYesNo(text::Text("MAIN_PROMPT_DEFAULT"))) return;
  if (!assign::RestoreDefaultAssignments(edit_, current_profile_, g_bank_b_)) return;
  RefreshKeys();
  SetModified(true);
  // Queued before Apply's work, so both reach the keyboard in this order.
  if (panel_ != nullptr && lighting_ && lighting_->lighting_mode()) panel_->RestoreDefaults();
  Apply();
}

}  // namespace tarvik::app
