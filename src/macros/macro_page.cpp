/*
 * Builds the macro page's controls on the dialog from the skin layout and ties them to MacroEditor
 * and MacroRecorder. Place must run once before anything else: it creates every control, keeps it
 * in controls_ under its dialog id and wires the signals through Connect. Each user action calls
 * an editor or recorder operation and then Edit, which redraws the whole page from the editor's
 * state and calls the changed handler only when the operation reports a change. Redraw blocks the
 * widgets' signals while it writes, so its own updates are not taken for user edits. Before Place,
 * Redraw does nothing.
 */
#include "macros/macro_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <array>

#include "assign/assignment_controls.h"
#include "macros/macro_action_list.h"
#include "macros/macro_memory.h"
#include "macros/macro_memory_meter.h"
#include "skin/placement.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

namespace ids = assign::assign_ids;
// The layout section that every control of this page is placed from.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

struct ButtonKey {
  int id;
  const char* key;
};

// Each button's dialog id and its key in the layout section.
constexpr std::array<ButtonKey, 9> kButtons = {{
    {ids::kAddMacro, "FUNC_MACRO_ADD"},
    {ids::kDeleteMacro, "FUNC_MACRO_DELETE"},
    {ids::kRecord, "FUNC_MACRO_RECORD"},
    {ids::kDeleteAction, "FUNC_MACRO_DELETE2"},
    {ids::kClearActions, "FUNC_MACRO_CLEAR"},
    {ids::kActionToTop, "FUNC_MACRO_UP_TOP"},
    {ids::kActionUp, "FUNC_MACRO_UP"},
    {ids::kActionDown, "FUNC_MACRO_DOWN"},
    {ids::kActionToBottom, "FUNC_MACRO_DOWN_BOTTOM"},
}};

// The buttons that act on the selected macro's actions.
constexpr std::array<int, 7> kActionButtons = {
    ids::kRecord,   ids::kDeleteAction, ids::kClearActions,  ids::kActionToTop,
    ids::kActionUp, ids::kActionDown,   ids::kActionToBottom};

// The longest name a macro keeps.
constexpr int kNameMaxLength = 249;

}  // namespace

// As a child QObject of the dialog, the page is deleted with it; capacity_ is the memory size
// every meter measurement uses.
MacroPage::MacroPage(QWidget& dialog, MacroEditor& editor, MacroRecorder& recorder,
                     platform::Prompter& prompter, std::size_t capacity, Handlers handlers)
    : QObject(&dialog),
      dialog_(dialog),
      editor_(editor),
      recorder_(recorder),
      prompter_(prompter),
      capacity_(capacity),
      handlers_(std::move(handlers)) {}

skin::CPngButton* MacroPage::AddButton(int id, const char* key, const platform::IniDocument& layout,
                                       const skin::LookSet& looks) {
  auto* button = new skin::CPngButton(&dialog_);
  skin::PlaceButton(*button, layout, kButtonInfo, QString::fromLatin1(key), looks);
  // controls_ maps the dialog id to the widget, which Connect and RedrawRecording look up later.
  controls_.insert(id, button);
  return button;
}

void MacroPage::Place(const platform::IniDocument& layout, const skin::LookSet& looks) {
  for (const ButtonKey& button : kButtons)
    AddButton(button.id, button.key, layout, looks);
  // The cast holds because the loop above stored a CPngButton under kRecord.
  record_ = static_cast<skin::CPngButton*>(controls_.value(ids::kRecord));
  // The picture leaves the Record button's middle free for its caption, which changes.
  record_->SetCaptionStyle(true, 10, QStringLiteral("DejaVu Sans"), QColor(0xe6, 0xea, 0xf1),
                           skin::caption::kDefault);
  record_->SetCaptionMargins(-14, 0, 0, 0);

  names_ = new QComboBox(&dialog_);
  names_->setEditable(true);
  // NoInsert stops typing from adding combo items; items come only from RedrawNames, and typing
  // renames through Rename.
  names_->setInsertPolicy(QComboBox::NoInsert);
  names_->lineEdit()->setMaxLength(kNameMaxLength);
  skin::PlaceControl(*names_, layout, kButtonInfo, u"FUNC_MACRO_LIST");
  controls_.insert(ids::kMacroNames, names_);

  cycles_ = new QLineEdit(&dialog_);
  static const QRegularExpression kCyclesDigits(QStringLiteral("[0-9]{0,3}"));
  // The validator accepts empty text and up to three digits (up to 999); SetCyclesText decides the
  // range that is kept.
  cycles_->setValidator(new QRegularExpressionValidator(kCyclesDigits, cycles_));
  cycles_->setAlignment(Qt::AlignCenter);
  skin::PlaceControl(*cycles_, layout, kButtonInfo, u"FUNC_MACRO_CYCLES");
  controls_.insert(ids::kCycles, cycles_);

  record_delay_ = new QCheckBox(text::Text("COMPOSITE_RECORD_DELAY"), &dialog_);
  skin::PlaceControl(*record_delay_, layout, kButtonInfo, u"FUNC_MACRO_RECORD_DELAY");
  controls_.insert(ids::kRecordDelay, record_delay_);

  action_list_ = new MacroActionList(&dialog_);
  action_list_->SetColumnTitles(text::Text("MACRO_KEYS_TISHI"), text::Text("MACRO_ACTION_TISHI"),
                                text::Text("MACRO_DELAY_MS"));
  skin::PlaceControl(*action_list_, layout, kButtonInfo, u"FUNC_MACRO_LIST2");
  controls_.insert(ids::kActionList, action_list_);

  meter_ = new MacroMemoryMeter(&dialog_);
  skin::PlaceControl(*meter_, layout, kButtonInfo, u"FUNC_MACRO_MEMORY");
  controls_.insert(ids::kMacroMemory, meter_);

  Connect();
}

void MacroPage::Connect() {
  // The cast is valid only for ids registered by AddButton.
  const auto on_click = [this](int id, auto operation) {
    connect(static_cast<skin::CPngButton*>(controls_.value(id)), &QAbstractButton::clicked, this,
            operation);
  };
  on_click(ids::kAddMacro, [this] { Edit(editor_.Add()); });
  on_click(ids::kDeleteMacro, [this] { Edit(editor_.DeleteCurrent()); });
  on_click(ids::kRecord, [this] { ToggleRecording(); });
  on_click(ids::kDeleteAction, [this] { Edit(editor_.DeleteSelectedAction()); });
  on_click(ids::kClearActions, [this] { Edit(editor_.ClearActions()); });
  const auto move = [this](MoveTarget target) {
    Edit(editor_.MoveSelectedAction(target));
    // Focus goes back to the list, so the moved row stays the focused selection after the button
    // click.
    action_list_->setFocus();
  };
  on_click(ids::kActionToTop, [move] { move(MoveTarget::kTop); });
  on_click(ids::kActionUp, [move] { move(MoveTarget::kUp); });
  on_click(ids::kActionDown, [move] { move(MoveTarget::kDown); });
  on_click(ids::kActionToBottom, [move] { move(MoveTarget::kBottom); });

  // activated fires only on a user choice, not on RedrawNames' setCurrentIndex, which also runs
  // under a signal blocker.
  connect(names_, &QComboBox::activated, this, [this](int index) { Edit(editor_.Switch(index)); });
  connect(names_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    // The cursor is saved because RedrawNames may call setEditText, which would move it to the end
    // of the field.
    const int cursor = names_->lineEdit()->cursorPosition();
    Edit(editor_.Rename(text));
    names_->lineEdit()->setCursorPosition(cursor);
  });
  connect(cycles_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString shown = editor_.SetCyclesText(text);
    // The field is rewritten only when the editor's text differs, so ordinary typing keeps its
    // cursor.
    if (shown != text) cycles_->setText(shown);
    Edit(true);
  });
  connect(record_delay_, &QCheckBox::clicked, this, [this] { ToggleRecordDelay(); });

  action_list_->SetHandlers({
      .delay_edit_begins =
          [this](int row) {
            // The state is read before BeginDelayEdit, because that call stops the editor's
            // recording flag; a redraw and the handler are needed only when a recording was
            // actually cut short.
            const bool was_recording = recorder_.Recording();
            // The list is not redrawn here: its editor is being made.
            if (!editor_.BeginDelayEdit(row) || !was_recording) return;
            RedrawRecording();
            if (handlers_.recording_changed) handlers_.recording_changed();
          },
      .cell_edited = [this](const ActionCellEdit& edit) { OnCellEdited(edit); },
      .row_selected = [this](int row) { editor_.SelectAction(row); },
  });
}

void MacroPage::Edit(bool changed) {
  Redraw();
  if (changed && handlers_.changed) handlers_.changed();
}

void MacroPage::ToggleRecording() {
  // A start is refused only while no macro is selected, when the button is disabled anyway.
  (void)recorder_.Toggle();
  Redraw();
  if (handlers_.recording_changed) handlers_.recording_changed();
}

// When the toggle fails, the message is shown and Redraw sets the check box back to the recorder's
// state.
void MacroPage::ToggleRecordDelay() {
  if (!recorder_.ToggleRecordDelay())
    prompter_.ShowMessage(text::Text("COMPOSITE_SETTING_NOT_SAVED"));
  Redraw();
}

void MacroPage::OnCellEdited(const ActionCellEdit& edit) {
  bool changed = false;
  switch (edit.column) {
    case ActionColumn::kDelay:
      // The delay counts as changed whenever a value comes back, including text that is not a
      // number and keeps the old delay.
      changed = editor_.SetDelayText(edit.row, edit.text).has_value();
      break;
    case ActionColumn::kKey:
      changed = editor_.SetActionKey(edit.row, edit.choice);
      break;
    case ActionColumn::kDirection:
      // Only choices 0 and 1 are cast to Direction; any other choice is refused.
      changed = (edit.choice == 0 || edit.choice == 1) &&
                editor_.SetActionDirection(edit.row, static_cast<Direction>(edit.choice));
      break;
  }
  Edit(changed);
}

// Updates the combo in place: extra items go from the end, missing ones are appended, and only
// changed texts are rewritten. For example, 5 items against 3 macros drop the last 2.
void MacroPage::RedrawNames() {
  const QSignalBlocker blocker(names_);
  const int count = static_cast<int>(editor_.Macros().size());
  while (names_->count() > count)
    names_->removeItem(names_->count() - 1);
  for (int index = 0; index < count; ++index) {
    const QString name = editor_.NameAt(index);
    if (index == names_->count()) {
      names_->addItem(name);
    } else if (names_->itemText(index) != name) {
      names_->setItemText(index, name);
    }
  }
  const int current = editor_.Current();
  if (names_->currentIndex() != current) names_->setCurrentIndex(current);
  const QString shown = current < 0 ? QString() : editor_.NameAt(current);
  // With no macro current, the index is -1 and the edit field is emptied.
  if (names_->currentText() != shown) names_->setEditText(shown);
}

void MacroPage::RedrawRecording() {
  const MacroPageControls enabled = editor_.Controls();
  names_->setEnabled(enabled.macro_list);
  controls_.value(ids::kAddMacro)->setEnabled(enabled.macro_list);
  controls_.value(ids::kDeleteMacro)->setEnabled(enabled.macro_list);
  for (const int id : kActionButtons)
    controls_.value(id)->setEnabled(enabled.action_buttons);
  record_->setText(recorder_.RecordCaption());
  record_->SetChecked(recorder_.RecordButtonPressed(), true);
}

void MacroPage::Redraw() {
  // names_ is null until Place has run, so a redraw before then does nothing.
  if (names_ == nullptr) return;
  RedrawNames();
  RedrawRecording();

  // The comparison is numeric, so "07" stays when cycles_ is 7. Empty text is rewritten
  // explicitly, since it would read as 0.
  if (cycles_->text().trimmed().toInt() != editor_.Cycles() || cycles_->text().isEmpty()) {
    const QSignalBlocker blocker(cycles_);
    cycles_->setText(QString::number(editor_.Cycles()));
  }
  {
    const QSignalBlocker blocker(record_delay_);
    record_delay_->setChecked(recorder_.RecordDelay());
  }
  action_list_->ShowActions(editor_);
  // The meter is measured on every redraw, so it follows each edit as Apply would judge it.
  meter_->Show(MeasureMacroMemory(editor_.Macros(), capacity_));
}

}  // namespace tarvik::macros
