// Shows the key assignment dialog on key A with a few macros, on the page named by the first
// argument (key, macro, media, function, macro-only), until it is closed or the process is ended. For
// looking at the dialog on a desktop and taking pictures of it.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstring>
#include <mutex>

#include "assign/composite_dialog.h"
#include "macros/macro_record.h"
#include "platform/app_settings.h"
#include "platform/monotonic_clock.h"
#include "platform/program_folder.h"
#include "support/recording_prompter.h"
#include "text/language_texts.h"

namespace {

using namespace tarvik;

// Builds a macro of `taps` actions that alternate press and release. Each press gets 30 as its
// first field and each release gets 120, and every press–release pair shares one key. For example,
// taps 8 presses and releases 0x01D, 0x02E, 0x01E and 0x11D in turn; taps 4 stops after the first
// two keys.
macros::MacroRecord Macro(std::u16string name, uint16_t id, int taps) {
  macros::MacroRecord macro;
  macro.name = std::move(name);
  macro.id = id;
  macro.cycles = 1;
  const keys::KeyCode keys[] = {0x01D, 0x02E, 0x01E, 0x11D};
  for (int i = 0; i < taps; ++i) {
    // Dividing by 2 gives a press and its release the same key. Steps 0 and 1 use keys[0], steps 2
    // and 3 use keys[1], and after eight steps the cycle starts again.
    const keys::KeyCode key = keys[(i / 2) % 4];
    macro.actions.push_back({i % 2 == 0 ? 30 : 120, key,
                             i % 2 == 0 ? macros::Direction::kPress : macros::Direction::kRelease});
  }
  return macro;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // With no argument the Key page is shown.
  const char* page = argc > 1 ? argv[1] : "key";
  const QString skins = QStringLiteral(TARVIK_SKINS_DIR);
  text::LoadLanguageTexts(skins + QStringLiteral("/language.ini"));

  assign::EditCopy edit;
  {
    std::lock_guard lock(edit.mutex());
    // Every block is initialised first, so any record the page choice does not set keeps its
    // initial contents.
    for (int block = 0; block < assign::kBlockCount; ++block)
      edit.data().image.InitialiseBlock(block);
    // Only "Copy and paste" (id 1) has a record pointing at it, through the "macro" page.
    edit.data().macros = {Macro(u"Copy and paste", 1, 8), Macro(u"Sprint", 2, 4)};
    const std::pair<const char*, assign::KeyAssignment> records[] = {
        {"key", {assign::kKindKey, 0, 0x030}},
        {"macro", {assign::kKindMacro, 1, 1}},
        {"media", {assign::kKindMedia, 0, 7}},
        {"function", {assign::kKindFunction, 0, 4}},
    };
    // Only the entry whose name equals the page is written, into profile 0 record 0x01E, which is
    // key A. "macro-only" and unknown names match no entry and leave the record as initialised.
    for (const auto& [name, record] : records)
      if (std::strcmp(name, page) == 0) edit.data().image.SetRecord(0, 0x01E, record);
  }
  testing::RecordingPrompter prompter;
  platform::AppSettings settings(QStringLiteral("composite_dialog_show"));
  platform::SteadyClock clock;
  // The fields are given by position, in the same order the fixture sets them by name. The last
  // two are the key-buttons-changed and main-modified callbacks, left empty because no main window
  // is present.
  assign::Tarvik_DlgComposite::Context context{skins + QStringLiteral("/Composite.ini"),
                                               skins,
                                               &edit,
                                               &prompter,
                                               &settings,
                                               &clock,
                                               8192,
                                               {},
                                               {}};
  // "macro-only": opened from the main window's macro button.
  const int control_id =
      std::strcmp(page, "macro-only") == 0 ? assign::kMacroEditingControlId : 1058;
  // Opens on profile 0, with bank B off and no parent widget.
  auto dialog = assign::Tarvik_DlgComposite::Create(context, control_id, 0, false, nullptr);
  // Exits with code 1 when Create refuses the control or context, or when OpenBeside cannot load
  // the layout.
  if (dialog == nullptr || !dialog->OpenBeside(QRect(20, 20, 10, 10))) return 1;
  // The dialog emits finished on OK and on every kind of close, so the application quits however
  // the dialog is closed.
  QObject::connect(dialog.get(), &QDialog::finished, &app, &QApplication::quit);
  return QApplication::exec();
}
