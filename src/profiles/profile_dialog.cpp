/*
 * The profile dialog: skinned buttons and a three-column check list, drawn from a ProfileList
 * model. Create builds the dialog only from a complete context. Each opening runs OnInitDialog,
 * which makes the controls once and resets the list from the device profile. Button clicks and
 * check changes go to the model, after which Redraw rebuilds the rows from it. done discards what
 * was not applied, and MarkSwitched takes effect only while the dialog is open.
 */
#include "profiles/profile_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <array>

#include "skin/placement.h"
#include "skin/png_button.h"
#include "skin/skin_picture.h"
#include "text/language_texts.h"
#include "widgets/check_list.h"

namespace tarvik::profiles {
namespace {

constexpr int kProfileTemplate = 131;
// The layout section that places the buttons and the list.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

// Layout keys of the buttons. Connect and MakeControls also look the buttons up by these names.
constexpr char kOk[] = "CONTROL_OK";
constexpr char kCancel[] = "CONTROL_CANCEL";
constexpr char kAdd[] = "FUNC_ADD";
constexpr char kLoad[] = "FUNC_LOAD";
constexpr char kDelete[] = "FUNC_DELETE";
constexpr char kApply[] = "CONTROL2_APPLY";
constexpr char16_t kList[] = u"PROGRAM_LIST";

// Column widths; the path column takes what is left of the list's width.
constexpr int kActiveWidth = 60;
// The widths are passed to SetColumns. The last column then stretches to fill the list.
constexpr int kNameWidth = 120;
constexpr int kPathWidth = 230;

// The dialog's looks, made at its first opening and kept for the rest of the run. Disabled
// buttons show the pressed picture.
skin::LookSet ProfileLooks(const QString& skin_folder, QSize client) {
  static skin::SurfaceStore store;
  const auto get = [&](const char* name) {
    return store.Surface(skin_folder + u'/' + QLatin1String(name), client);
  };
  const QPixmap normal = get("Profile_normal.jpg");
  const QPixmap down = get("Profile_down.jpg");
  return {normal, get("Profile_over.jpg"), down, down, down};
}

QString ListStyleSheet() {
  // Card #171a21, fields #0b0d11, lines #272b35, text #e6eaf1, muted #868f9e, accent #2ee6ff.
  return QStringLiteral(R"(
QTableWidget {
  color: #e6eaf1; background: #0b0d11; border: 1px solid #272b35; border-radius: 5px;
  gridline-color: #272b35; selection-background-color: #1d4f5c; selection-color: #e6eaf1;
  font-size: 13px;
}
QTableWidget:focus { border-color: #2ee6ff; }
QTableWidget::indicator {
  width: 14px; height: 14px; border: 1px solid #4a5261; border-radius: 3px; background: #0b0d11;
}
QTableWidget::indicator:hover { border-color: #2ee6ff; }
QTableWidget::indicator:checked { background: #2ee6ff; border-color: #2ee6ff; }
QHeaderView::section {
  color: #868f9e; background: #171a21; border: none; border-bottom: 1px solid #272b35;
  padding: 3px 4px; font-size: 12px;
}
QScrollBar:vertical { background: #0b0d11; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #343a46; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
QToolTip { color: #e6eaf1; background: #171a21; border: 1px solid #272b35; }
)");
}

// open_help is not required: keyPressEvent checks it before use. The layout and folder strings are
// not checked either.
bool IsContextComplete(const CTarvik_DlgProfile::Context& context) {
  return context.prompter != nullptr && context.chooser != nullptr && context.settings != nullptr &&
         context.device_profile && context.select_profile && context.reload &&
         context.update_scene_button;
}

// The braces are positional, so the fields must stay in ProfileList::Context's order.
ProfileList::Context ListContext(const CTarvik_DlgProfile::Context& context) {
  return {context.data_folder,        context.prompter,       context.chooser,
          context.settings,           context.select_profile, context.reload,
          context.update_scene_button};
}

}  // namespace

std::unique_ptr<CTarvik_DlgProfile> CTarvik_DlgProfile::Create(Context context, QWidget* parent) {
  // An incomplete context gives nullptr, and no dialog is made.
  if (!IsContextComplete(context)) return nullptr;
  return std::unique_ptr<CTarvik_DlgProfile>(new CTarvik_DlgProfile(std::move(context), parent));
}

CTarvik_DlgProfile::CTarvik_DlgProfile(Context context, QWidget* parent)
    : skin::CBaseDialog(kProfileTemplate, parent, context.layout_file, context.skin_folder),
      context_(std::move(context)),
      list_(ListContext(context_)) {
  setWindowTitle(text::Text("MAIN_CAPTION"));
}

CTarvik_DlgProfile::~CTarvik_DlgProfile() {
  // The controls' connections reach the model, a member: the controls go first.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Returns false without showing anything when Start fails.
bool CTarvik_DlgProfile::Open() {
  setWindowModality(Qt::ApplicationModal);
  if (!Start()) return false;
  show();
  activateWindow();
  return true;
}

bool CTarvik_DlgProfile::OnInitDialog() {
  if (!skin::CBaseDialog::OnInitDialog()) return false;
  // rows_ is null only before the first opening, so later openings reuse the same controls.
  if (rows_ == nullptr) MakeControls();
  // The list is reset at every opening, from the device profile as known at that moment.
  list_.Reset(context_.device_profile());
  // Set before Redraw. MarkSwitched and done rely on it.
  open_ = true;
  Redraw();
  return true;
}

void CTarvik_DlgProfile::MakeControls() {
  // The pictures are sized to the dialog's current size.
  const skin::LookSet looks = ProfileLooks(LayoutFolder(), size());
  for (const char* key : {kAdd, kLoad, kDelete, kApply, kOk, kCancel}) {
    auto* button = new skin::CPngButton(this);
    skin::PlaceButton(*button, Layout(), kButtonInfo, QString::fromLatin1(key), looks);
  }
  // Kept so that Redraw and the check handler can enable Apply.
  apply_ = findChild<skin::CPngButton*>(QString::fromLatin1(kApply));
  rows_ = new widgets::CheckList(this);
  rows_->setStyleSheet(ListStyleSheet());
  rows_->SetColumns({{text::Text("PROFILE_COLUMN_ACTIVE"), kActiveWidth},
                     {text::Text("PROFILE_COLUMN_NAME"), kNameWidth},
                     {text::Text("PROFILE_COLUMN_PATH"), kPathWidth}});
  rows_->horizontalHeader()->setStretchLastSection(true);
  // A long folder shows its end, where the profile files are.
  rows_->setTextElideMode(Qt::ElideLeft);
  // Whether a row may take a check depends only on its index, through ProfileList::MayCheck.
  rows_->SetCheckAllowed([](int row) { return ProfileList::MayCheck(row); });
  skin::PlaceControl(*rows_, Layout(), kButtonInfo, kList);
  Connect();
}

void CTarvik_DlgProfile::Connect() {
  const auto clicked = [this](const char* key, auto&& action) {
    auto* button = findChild<skin::CPngButton*>(QString::fromLatin1(key));
    connect(button, &QAbstractButton::clicked, this, std::forward<decltype(action)>(action));
  };
  clicked(kAdd, [this] { OnAdded(list_.AddNew()); });
  clicked(kLoad, [this] { OnAdded(list_.AddExisting()); });
  clicked(kDelete, [this] {
    // The rows are redrawn only when a row was actually removed.
    if (list_.Remove(rows_->SelectedRow())) Redraw();
  });
  clicked(kApply, [this] {
    (void)list_.Apply();
    Redraw(rows_->SelectedRow());
  });
  clicked(kOk, [this] {
    // A list that could not be saved was reported; the keyboard has its profile either way.
    (void)list_.Apply();
    accept();
  });
  clicked(kCancel, [this] { reject(); });
  connect(rows_, &widgets::CheckList::CheckChanged, this, [this] {
    // The list holds at most one check: take its state as a whole.
    (void)list_.SetChecked(rows_->CheckedRow());
    // Apply is enabled exactly while the model reports unapplied changes.
    apply_->setEnabled(list_.modified());
  });
}

void CTarvik_DlgProfile::OnAdded(ProfileList::AddOutcome outcome) {
  if (outcome != ProfileList::AddOutcome::kAdded) return;
  // A new row is taken to be the last row, and it becomes the selection: with three rows, row 2 is
  // selected.
  Redraw(static_cast<int>(list_.rows().size()) - 1);
}

void CTarvik_DlgProfile::MarkSwitched(int profile) {
  // Calls made while the dialog is closed are ignored.
  if (!open_) return;
  list_.MarkSwitched(profile);
  Redraw(rows_->SelectedRow());
}

void CTarvik_DlgProfile::done(int result) {
  // open_ makes Discard run once per opening. After OK, Apply runs first, so Discard drops only
  // what remains unapplied.
  if (open_) {
    open_ = false;
    list_.Discard();
  }
  skin::CBaseDialog::done(result);
}

void CTarvik_DlgProfile::keyPressEvent(QKeyEvent* event) {
  // Only a bare F1 opens help. The key is accepted even when no help callback was given.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (context_.open_help) context_.open_help();
    event->accept();
    return;
  }
  // Other keys go to the base dialog unless SwallowClosingKey takes them.
  if (!skin::SwallowClosingKey(*event)) skin::CBaseDialog::keyPressEvent(event);
}

void CTarvik_DlgProfile::Redraw(int selected_row) {
  // The rows are rebuilt from scratch on every redraw. Column 0 has no text and carries only the
  // check.
  rows_->ClearRows();
  const QString no_profile = text::Text("PROFILE_NO_ONBOARD");
  for (const ProfileRow& row : list_.rows()) {
    const int index = rows_->AddRow({QString(), row.Name(), row.Folder()});
    // The folder column may be elided at its left, so the full path is kept in the tooltip.
    rows_->item(index, 2)->setToolTip(row.path);
    if (!ProfileList::MayCheck(index)) rows_->item(index, 0)->setToolTip(no_profile);
  }
  (void)rows_->SetCheckedRow(list_.checked());
  // A negative selected_row leaves no row selected.
  if (selected_row >= 0) (void)rows_->SelectRow(selected_row);
  apply_->setEnabled(list_.modified());
}

}  // namespace tarvik::profiles
