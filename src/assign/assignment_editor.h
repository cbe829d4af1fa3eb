// The key assignment dialog without its widgets: the record it edits, the page shown and the
// page that Apply writes, the key captured on the Key page, and Apply itself. The dialog is a
// thin adapter: it forwards its buttons, list selections and key events here and shows what
// the editor says; the macro page is reached through MacroSide.
//
// Lifetime: made by Open when a key or G button is clicked (the caller gives that button its
// pressed look), Start once the dialog's lists and macro list are loaded, then page choices,
// captures, Clear and Apply in any order, and Close when the dialog closes (OK is Apply, then
// Close; Cancel is Close). All calls come from the user-interface thread.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "assign/assignment_controls.h"
#include "assign/assignment_target.h"
#include "assign/key_button_text.h"
#include "assign/key_capture.h"
#include "assign/macro_side.h"
#include "assign/settings_copy.h"
#include "keys/key_codes.h"

namespace tarvik::assign {

// What Apply wrote, for the caller to show: the button it was opened from takes `button`'s
// look (set or plain) and tooltip; then the caller rebuilds the tooltips of all key buttons
// and enables the main window's Apply (the keyboard is written only from there).
struct AppliedAssignment {
  int control_id = 0;
  KeyAssignment record;
  KeyButtonText button;
};

class AssignmentEditor {
 public:
  // The editor for button `control_id` in on-board profile `profile`, with the record's kind,
  // value and extra read under the edit copy's lock. Null when the id is no key or G button
  // or the profile is not 0..2: nothing opens.
  [[nodiscard]] static std::unique_ptr<AssignmentEditor> Open(EditCopy& edit, MacroSide& macros,
                                                              int control_id, int profile,
                                                              bool g_bank_b);

  AssignmentEditor(const AssignmentEditor&) = delete;
  AssignmentEditor& operator=(const AssignmentEditor&) = delete;

  // Shows the opening page: the record's kind picks it (Key for kinds other than 4, 7 and 8,
  // Macro for every record when editing macros only). Call once the macro list is loaded.
  void Start();

  // A page button: shows its page, sets the page Apply writes (the Key button only when that
  // is neither Key nor the default, so that a cleared key stays cleared) and enables Apply.
  // In macro-only mode only the Macro page can be chosen.
  void ChoosePage(Page page);

  // A key event on the dialog's thread while the Key page is shown; the verdict tells the
  // hook whether the event goes on. A taken key becomes the captured key and its name the key
  // field's text, the Key page becomes the page Apply writes, and Apply is enabled.
  [[nodiscard]] CaptureVerdict OnKeyEvent(keys::KeyCode code, KeyPhase phase);
  // A key event seen by the desktop hook: true when it was taken and goes no further.
  [[nodiscard]] bool OnDesktopKeyEvent(uint8_t virtual_key);

  // The selection of the media list (0..17) or the function list (0..10) changed; values
  // outside the list are ignored.
  void SelectMedia(int index);
  void SelectFunction(int index);
  // Something on the macro page changed.
  void EnableApply() { apply_enabled_ = true; }

  // Back to the key's own function: the Key page, with an empty key field and nothing
  // captured; Apply then writes kind 0.
  void Clear();

  // Stops a recording, writes the macro list back, and writes the record of the page in
  // force into the edit copy under its lock; the record's text is released and its colour-key
  // flag and reserved field are kept. Disables the dialog's Apply.
  [[nodiscard]] AppliedAssignment Apply();

  // The dialog closes (after Apply for OK): no more capture, no recording, Apply disabled.
  // The caller takes the pressed look off the button control_id() names.
  void Close();

  int control_id() const { return target_.control_id; }
  int profile() const { return target_.profile; }
  int record() const { return target_.record; }
  bool macro_only() const { return target_.macro_only; }

  Page shown_page() const { return shown_page_; }
  // The kind Apply writes: a page's kind, or the record's own kind until a page is chosen or
  // a key captured (0 after Clear).
  uint16_t current_page() const { return current_page_; }
  // The capture hooks are installed exactly while this is true.
  bool capturing() const { return capturing_; }
  keys::KeyCode captured_key() const { return captured_key_; }
  const QString& key_field_text() const { return key_field_text_; }
  int media_index() const { return media_index_; }
  int function_index() const { return function_index_; }
  bool apply_enabled() const { return apply_enabled_; }

 private:
  AssignmentEditor(EditCopy& edit, MacroSide& macros, AssignTarget target,
                   const KeyAssignment& opened);

  void ShowPage(Page page);
  void TakeKey(keys::KeyCode code);
  // The record Apply writes for the page in force (kind, extra, value).
  KeyAssignment BuildRecord() const;
  uint16_t FreshExtra() const;

  EditCopy& edit_;
  MacroSide& macros_;
  const AssignTarget target_;
  const KeyAssignment opened_;  // the record as read at opening

  Page shown_page_ = Page::kKey;
  uint16_t current_page_ = kKindDefault;
  bool capturing_ = false;
  bool macro_page_shown_ = false;
  keys::KeyCode captured_key_ = 0;
  QString key_field_text_;
  int media_index_ = 0;
  int function_index_ = 0;
  bool apply_enabled_ = false;
};

}  // namespace tarvik::assign
