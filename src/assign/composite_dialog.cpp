/*
 * Builds the key assignment dialog's widgets from the skin layout and wires them to the
 * AssignmentEditor and the macro models. Create rejects an incomplete context or an id or profile
 * that AssignmentEditor::Open refuses; OpenBeside then starts the dialog through the base class,
 * whose OnInitDialog makes the controls once, loads the macro list and starts the editor. Every
 * button, list change and hook event is forwarded to the editor or recorder and followed by
 * Redraw, which reads all visible state back from them. done is the single closing path, after
 * which Redraw does nothing.
 */
#include "assign/composite_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <array>

#include "assign/composite_style.h"
#include "assign/dialog_placement.h"
#include "assign/key_hook_routing.h"
#include "assign/on_screen_keyboard.h"
#include "keys/key_functions.h"
#include "macros/macro_page.h"
#include "skin/placement.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

namespace ids = assign_ids;
constexpr int kCompositeTemplate = 134;
// The layout section in which every button, list and text of this dialog is looked up by its key.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

// Ties a dialog control id to its key in the layout section and to the picture set it wears.
struct ButtonKey {
  int id;
  const char* key;
  PictureSet set;
};

// The dialog's own image buttons (the macro page makes its own). The page buttons wear their
// pages' sets; Title and Clear the second macro set.
constexpr std::array<ButtonKey, 11> kButtons = {{
    {ids::kMask, "CONTROL_MASK", PictureSet::kKey},
    {ids::kTitle, "CONTROL_TITLE", PictureSet::kMacro2},
    {ids::kOnScreenKeyboard, "CONTROL_OSK", PictureSet::kKey},
    {ids::kClear, "CONTROL_CLEAR", PictureSet::kMacro2},
    {ids::kKeyPageButton, "CONTROL_KEY", PictureSet::kKey},
    {ids::kMacroPageButton, "CONTROL_MACRO", PictureSet::kMacro},
    {ids::kMediaPageButton, "CONTROL_MEDIA", PictureSet::kMedia},
    {ids::kFunctionPageButton, "CONTROL_FUNCTION", PictureSet::kFunction},
    {ids::kOk, "CONTROL_OK", PictureSet::kKey},
    {ids::kCancel, "CONTROL_CANCEL", PictureSet::kKey},
    {ids::kApply, "CONTROL2_APPLY", PictureSet::kKey},
}};

// A label on one page: placed by its skin key, worded by its language key.
struct PageText {
  int id;
  const char* key;       // skin key
  const char* text_key;  // language key
};

constexpr std::array<PageText, 7> kPageTexts = {{
    {ids::kKeyPageText, "KEY_SETTING", "COMPOSITE_KEY_TITLE"},
    {ids::kKeyHintText, "TISHI_SINGLE_STATIC", "COMPOSITE_KEY_HINT"},
    {ids::kMacroNameText, "MARCO_NAME_SETTING", "COMPOSITE_MACRO_NAME"},
    {ids::kCyclesPrompt, "FUNC_MACRO_CYCLES_PROMPT", "COMPOSITE_CYCLES"},
    {ids::kRecordDelayText, "FUNC_MACRO_RECORD_DELAY2", "COMPOSITE_RECORD_DELAY_HINT"},
    {ids::kMediaPageText, "MEDIA_SETTING_TISHI", "COMPOSITE_MEDIA_TITLE"},
    {ids::kFunctionPageText, "FUNCTION_KEY_SETTING_TISHI", "COMPOSITE_FUNCTION_TITLE"},
}};

// The order in which page buttons are connected and in which Redraw sets their checked look.
constexpr std::array<Page, 4> kPages = {Page::kKey, Page::kMacro, Page::kMedia, Page::kFunction};

// The constructor dereferences all four pointers while building the macro models, so each must be
// set before it runs.
bool IsContextComplete(const Tarvik_DlgComposite::Context& context) {
  return context.edit != nullptr && context.prompter != nullptr && context.settings != nullptr &&
         context.clock != nullptr;
}

}  // namespace

std::unique_ptr<Tarvik_DlgComposite> Tarvik_DlgComposite::Create(Context context, int control_id,
                                                                 int profile, bool g_bank_b,
                                                                 QWidget* parent) {
  if (!IsContextComplete(context)) return nullptr;
  std::unique_ptr<Tarvik_DlgComposite> dialog(new Tarvik_DlgComposite(std::move(context), parent));
  // Open runs after construction because it needs the dialog's own macro_side_; if it returns null
  // the unique_ptr destroys the half-made dialog, whose destructor copes with no controls.
  dialog->assignment_ = AssignmentEditor::Open(*dialog->context_.edit, dialog->macro_side_,
                                               control_id, profile, g_bank_b);
  if (dialog->assignment_ == nullptr) return nullptr;
  return dialog;
}

// Members are built in declaration order: the recorder uses macro_editor_, macro_side_ uses both,
// and assignment_ stays null until Create fills it.
Tarvik_DlgComposite::Tarvik_DlgComposite(Context context, QWidget* parent)
    : skin::CBaseDialog(kCompositeTemplate, parent, context.layout_file, context.skin_folder),
      context_(std::move(context)),
      macro_editor_(*context_.edit, *context_.prompter),
      recorder_(macro_editor_, *context_.clock, *context_.settings),
      macro_side_(macro_editor_, recorder_),
      capture_filter_(*this,
                      [this](const platform::HookEvent& event) { return OnHookEvent(event); }) {
  setWindowTitle(text::Text("MAIN_CAPTION"));
}

Tarvik_DlgComposite::~Tarvik_DlgComposite() {
  // Hooks go off first so no event reaches OnHookEvent while controls and models are being torn
  // down.
  capture_filter_.SetActive(false);
  // The controls' connections reach the models, which go before the base deletes its
  // children: the controls go first.
  delete macro_page_;
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

bool Tarvik_DlgComposite::OpenBeside(const QRect& button_global) {
  // Set before Start and show so other windows are blocked from the moment it appears; there is no
  // exec, so this call returns at once.
  setWindowModality(Qt::ApplicationModal);
  if (!Start()) return false;
  // The screen holding the button's centre, else the primary screen; with no screen at all the
  // placement gets an empty area.
  QScreen* screen = QGuiApplication::screenAt(button_global.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  move(PlaceAssignmentDialog(size(), button_global, area));
  show();
  activateWindow();
  // The key field is visible only on the Key page, so it takes focus only then.
  if (assignment_->shown_page() == Page::kKey) key_field_->setFocus();
  return true;
}

bool Tarvik_DlgComposite::OnInitDialog() {
  if (!skin::CBaseDialog::OnInitDialog()) return false;
  // Controls are made on the first initialisation only; a later one reuses them.
  if (controls_.isEmpty()) MakeControls();
  // Reopened for drawing: Redraw returns early while this is set.
  closed_ = false;
  // The macro list must be loaded before the editor's Start, which may open on the Macro page.
  macro_editor_.Load();
  assignment_->Start();
  Redraw();
  return true;
}

// The order matters: buttons and the macro page's controls enter controls_ before DressPageButtons
// and Connect look them up by id, and Connect comes last.
void Tarvik_DlgComposite::MakeControls() {
  setStyleSheet(CompositeStyleSheet());
  for (const ButtonKey& button : kButtons)
    AddButton(button.id, button.key, button.set);
  // changed: a macro edit enables Apply; recording_changed: the filter is recomputed by the same
  // rule Redraw uses.
  macro_page_ = new macros::MacroPage(
      *this, macro_editor_, recorder_, *context_.prompter, context_.macro_capacity,
      {.changed =
           [this] {
             assignment_->EnableApply();
             Redraw();
           },
       // The page has redrawn itself; a delay field may be opening in its list.
       .recording_changed =
           [this] {
             capture_filter_.SetActive(assignment_->capturing() || recorder_.Recording());
           }});
  macro_page_->Place(Layout(),
                     LooksOf(LoadCompositeSurfaces(LayoutFolder(), size()), PictureSet::kMacro));
  // Merged so Redraw's visibility pass and IsShownOn cover the macro page's controls by id too.
  for (auto it = macro_page_->Controls().begin(); it != macro_page_->Controls().end(); ++it)
    controls_.insert(it.key(), it.value());
  MakeLists();
  MakeTexts();
  DressPageButtons();
  Connect();
}

skin::CPngButton* Tarvik_DlgComposite::AddButton(int id, const char* key, PictureSet set) {
  auto* button = new skin::CPngButton(this);
  skin::PlaceButton(*button, Layout(), kButtonInfo, QString::fromLatin1(key),
                    LooksOf(LoadCompositeSurfaces(LayoutFolder(), size()), set));
  controls_.insert(id, button);
  return button;
}

void Tarvik_DlgComposite::MakeLists() {
  // Read-only: its text comes only from the editor through Redraw.
  key_field_ = new QLineEdit(this);
  key_field_->setReadOnly(true);
  key_field_->setAlignment(Qt::AlignCenter);
  skin::PlaceControl(*key_field_, Layout(), kButtonInfo, u"FUNC_KEY_INPUT");
  controls_.insert(ids::kKeyField, key_field_);

  media_list_ = new QListWidget(this);
  // Rows are added in index order, so a row number is exactly the index passed to SelectMedia; the
  // function list below follows the same rule.
  for (int index = 0; index < keys::kMediaFunctionCount; ++index)
    media_list_->addItem(keys::MediaFunctionName(index));
  skin::PlaceControl(*media_list_, Layout(), kButtonInfo, u"FUNC_MEDIA_SELECT");
  controls_.insert(ids::kMediaList, media_list_);

  function_list_ = new QListWidget(this);
  for (int index = 0; index < keys::kKeyFunctionCount; ++index)
    function_list_->addItem(keys::KeyFunctionName(index));
  skin::PlaceControl(*function_list_, Layout(), kButtonInfo, u"FUNC_FUNCTION_SELECT");
  controls_.insert(ids::kFunctionList, function_list_);
}

void Tarvik_DlgComposite::MakeTexts() {
  for (const PageText& page_text : kPageTexts) {
    auto* label = new QLabel(text::Text(page_text.text_key), this);
    label->setWordWrap(true);
    skin::PlaceControl(*label, Layout(), kButtonInfo, QString::fromLatin1(page_text.key));
    controls_.insert(page_text.id, label);
  }
  // Unchecked casts: both ids were added by AddButton in MakeControls before MakeTexts runs.
  auto* osk = static_cast<skin::CPngButton*>(controls_.value(ids::kOnScreenKeyboard));
  osk->SetTooltip(text::Text("COMPOSITE_OSK_TIP"), true);
  auto* clear = static_cast<skin::CPngButton*>(controls_.value(ids::kClear));
  clear->SetTooltip(text::Text("COMPOSITE_CLEAR_TIP"), true);
}

void Tarvik_DlgComposite::DressPageButtons() {
  if (!assignment_->macro_only()) return;
  // Only the macro page is offered: the others' buttons and Clear show their disabled look.
  const CompositeSurfaces& surfaces = LoadCompositeSurfaces(LayoutFolder(), size());
  // Each such control gets the second macro set's looks and is disabled.
  for (const int id : kMacroOnlyDisabledControls) {
    auto* button = static_cast<skin::CPngButton*>(controls_.value(id));
    button->SetLooks(button->x(), button->y(), LooksOf(surfaces, PictureSet::kMacro2));
    button->setEnabled(false);
  }
}

void Tarvik_DlgComposite::Connect() {
  const auto button = [this](int id) {
    return static_cast<skin::CPngButton*>(controls_.value(id));
  };
  for (const Page page : kPages) {
    connect(button(PageButtonOf(page)), &QAbstractButton::clicked, this,
            [this, page] { ChoosePage(page); });
  }
  connect(button(ids::kClear), &QAbstractButton::clicked, this, [this] {
    assignment_->Clear();
    Redraw();
  });
  // The result is ignored; nothing else changes in the dialog.
  connect(button(ids::kOnScreenKeyboard), &QAbstractButton::clicked, this, [] {
    // Without an on-screen keyboard installed the button does nothing.
    (void)StartOnScreenKeyboard();
  });
  connect(button(ids::kApply), &QAbstractButton::clicked, this, [this] { ApplyNow(); });
  // Apply runs before accept, so the editor sees Apply and then Close, the order it requires.
  connect(button(ids::kOk), &QAbstractButton::clicked, this, [this] {
    ApplyNow();
    accept();
  });
  // Cancel, like a close by the window manager, ends in done without Apply.
  connect(button(ids::kCancel), &QAbstractButton::clicked, this, [this] { reject(); });
  // A cleared list emits row -1; the editor ignores rows outside its list.
  connect(media_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    assignment_->SelectMedia(row);
    Redraw();
  });
  connect(function_list_, &QListWidget::currentRowChanged, this, [this](int row) {
    assignment_->SelectFunction(row);
    Redraw();
  });
}

void Tarvik_DlgComposite::ChoosePage(Page page) {
  assignment_->ChoosePage(page);
  // Redraw first makes the key field visible before it takes focus.
  Redraw();
  if (assignment_->shown_page() == Page::kKey) key_field_->setFocus();
}

void Tarvik_DlgComposite::ApplyNow() {
  // The main window redraws every key button from the edit copy, this one included.
  (void)assignment_->Apply();
  // Each callback is optional and runs only when set; Redraw then shows the dialog's Apply
  // disabled.
  if (context_.key_buttons_changed) context_.key_buttons_changed();
  if (context_.main_modified) context_.main_modified();
  Redraw();
}

bool Tarvik_DlgComposite::OnHookEvent(const platform::HookEvent& event) {
  // An event not taken goes on unchanged and causes no redraw.
  if (!RouteHookEvent(event, assignment_.get(), &recorder_)) return false;
  // A taken event may have been recorded into the macro list, which then needs Apply.
  if (macro_editor_.Modified()) assignment_->EnableApply();
  Redraw();
  return true;
}

void Tarvik_DlgComposite::done(int result) {
  // The guard makes the closing steps run once even if done is reached twice; the recorder stops
  // before the editor closes, then the hooks go off.
  if (!closed_) {
    closed_ = true;
    recorder_.Stop();
    assignment_->Close();
    capture_filter_.SetActive(false);
  }
  skin::CBaseDialog::done(result);
}

void Tarvik_DlgComposite::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc are swallowed so they never close the dialog.
  if (!skin::SwallowClosingKey(*event)) skin::CBaseDialog::keyPressEvent(event);
}

void Tarvik_DlgComposite::Redraw() {
  // Before MakeControls has run, or once closed, there is nothing to draw.
  if (closed_ || key_field_ == nullptr) return;
  const Page shown = assignment_->shown_page();
  for (auto it = controls_.begin(); it != controls_.end(); ++it)
    it.value()->setVisible(IsShownOn(shown, it.key()));
  for (const Page page : kPages) {
    static_cast<skin::CPngButton*>(controls_.value(PageButtonOf(page)))
        ->SetChecked(page == shown, true);
  }
  key_field_->setText(assignment_->key_field_text());
  {
    // Without the blockers setCurrentRow would emit currentRowChanged, calling SelectMedia or
    // SelectFunction and Redraw again from inside this Redraw.
    const QSignalBlocker media_blocker(media_list_);
    media_list_->setCurrentRow(assignment_->media_index());
    const QSignalBlocker function_blocker(function_list_);
    function_list_->setCurrentRow(assignment_->function_index());
  }
  controls_.value(ids::kApply)->setEnabled(assignment_->apply_enabled());
  macro_page_->Redraw();
  // Redone on every redraw so the hooks stay installed exactly while the editor captures or the
  // recorder records.
  capture_filter_.SetActive(assignment_->capturing() || recorder_.Recording());
}

}  // namespace tarvik::assign
