// The key assignment dialog: Key, Macro, Media and Function pages, Clear, the on-screen
// keyboard, Apply, OK and Cancel. A thin adapter over AssignmentEditor (pages, capture, Apply)
// and the macro page's models (MacroEditor, MacroRecorder); it forwards its controls and key
// events to them and redraws from their state.
//
// Opened application-modal without a nested event loop; the caller learns of the close from
// QDialog::finished. Closing by the window manager and reject() are Cancel. Enter and Esc do
// not close it.
#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "assign/assignment_editor.h"
#include "assign/composite_looks.h"
#include "assign/key_capture_filter.h"
#include "assign/settings_copy.h"
#include "macros/editor_macro_side.h"
#include "macros/macro_editor.h"
#include "macros/macro_recorder.h"
#include "platform/app_settings.h"
#include "platform/monotonic_clock.h"
#include "platform/prompter.h"
#include "skin/base_dialog.h"

class QLineEdit;
class QListWidget;

namespace tarvik::skin {
class CPngButton;
}
namespace tarvik::macros {
class MacroPage;
}

namespace tarvik::assign {

class Tarvik_DlgComposite final : public skin::CBaseDialog {
  Q_OBJECT

 public:
  struct Context {
    QString layout_file;  // Skins/Composite.ini
    QString skin_folder;  // Skins (pictures)
    EditCopy* edit = nullptr;
    platform::Prompter* prompter = nullptr;           // messages and questions
    const platform::AppSettings* settings = nullptr;  // the record-delay setting
    const platform::MonotonicClock* clock = nullptr;
    std::size_t macro_capacity = 0;             // the keyboard's macro memory in bytes
    std::function<void()> key_buttons_changed;  // the main window rebuilds its key buttons
    std::function<void()> main_modified;        // the main window's Apply is offered
  };

  // Null when the control id is no key button, G button or the macro-editing id 1143, or the
  // context lacks the edit copy, prompter, settings or clock.
  [[nodiscard]] static std::unique_ptr<Tarvik_DlgComposite> Create(Context context, int control_id,
                                                                   int profile, bool g_bank_b,
                                                                   QWidget* parent);
  ~Tarvik_DlgComposite() override;

  // Starts (skin, controls, opening page), places itself beside the button (its global
  // rectangle, on the screen holding it) and shows, application-modal, without a nested event
  // loop. False (with StartError()) when the skin cannot be applied.
  [[nodiscard]] bool OpenBeside(const QRect& button_global);

  const AssignmentEditor& editor() const { return *assignment_; }
  int control_id() const { return assignment_->control_id(); }

  // Every way of closing ends here: hooks off, recording stopped, then the close.
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  explicit Tarvik_DlgComposite(Context context, QWidget* parent);

  void MakeControls();
  skin::CPngButton* AddButton(int id, const char* key, PictureSet set);
  void MakeLists();
  void MakeTexts();
  void Connect();
  void DressPageButtons();

  void ChoosePage(Page page);
  void ApplyNow();
  bool OnHookEvent(const platform::HookEvent& event);
  void Redraw();

  Context context_;
  macros::MacroEditor macro_editor_;
  macros::MacroRecorder recorder_;
  macros::EditorMacroSide macro_side_;
  std::unique_ptr<AssignmentEditor> assignment_;
  KeyCaptureFilter capture_filter_;

  QHash<int, QWidget*> controls_;
  macros::MacroPage* macro_page_ = nullptr;
  QLineEdit* key_field_ = nullptr;
  QListWidget* media_list_ = nullptr;
  QListWidget* function_list_ = nullptr;
  bool closed_ = false;
};

}  // namespace tarvik::assign
