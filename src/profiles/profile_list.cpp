/*
 * Keeps the profile dialog's rows, check mark and modified flag, and carries out its commands
 * through the context's chooser, prompter and settings. Reset builds the starting rows. AddNew,
 * AddExisting and Remove change the rows and set the modified flag, as does SetChecked when the
 * mark moves. Apply writes every row to the settings, then makes the keyboard requests in order,
 * and clears the flag only when the settings were saved. MarkSwitched and Discard clear the flag
 * without writing anything.
 */
#include "profiles/profile_list.h"

#include <QFileInfo>
#include <string>

#include "platform/paths.h"
#include "profiles/profile_file.h"
#include "profiles/scene_switch.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

// The extension is compared case-insensitively when names are parsed.
const QString kExtension = QStringLiteral(".tvk");

bool IsForbiddenCharacter(QChar c) {
  static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
  // Control characters below 0x20, including NUL, and DEL are refused along with the listed
  // characters.
  return c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c);
}

QString WithReason(const QString& message, const std::string& reason) {
  // With no reason, the message stands alone. Otherwise the reason follows on its own line.
  if (reason.empty()) return message;
  return message + u'\n' + QString::fromStdString(reason);
}

}  // namespace

QString ProfileRow::Name() const {
  // completeBaseName drops only the last suffix: "race.day.tvk" gives "race.day".
  return QFileInfo(path).completeBaseName();
}

QString ProfileRow::Folder() const {
  QString folder = QFileInfo(path).absolutePath();
  // absolutePath ends in '/' only for a root, so the slash is added just when it is missing.
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

bool IsAllowedProfileName(const QString& base_name) {
  if (base_name.isEmpty() || base_name == u"." || base_name == u"..") return false;
  // A name that starts or ends with whitespace is refused.
  if (base_name.front().isSpace() || base_name.back().isSpace()) return false;
  for (const QChar c : base_name) {
    if (IsForbiddenCharacter(c)) return false;
  }
  return true;
}

ProfileList::ProfileList(Context context) : context_(std::move(context)) {}

void ProfileList::Reset(int device_profile) {
  rows_.clear();
  const QString working_file = platform::WorkingFilePath(context_.data_folder);
  // Each on-board row starts out pointing at the working file.
  for (int scene = 0; scene < kSceneCount; ++scene)
    Append(working_file);
  // An unknown (-1) or out-of-range device profile leaves no row checked.
  checked_ = MayCheck(device_profile) ? device_profile : -1;
  modified_ = false;
}

bool ProfileList::MayCheck(int row) {
  return row >= 0 && row < kSceneCount;
}

bool ProfileList::SetChecked(int row) {
  // Checking the row that is already checked is a success that leaves the modified flag alone.
  if (row == checked_) return true;
  if (row != -1 && (!MayCheck(row) || row >= static_cast<int>(rows_.size()))) return false;
  checked_ = row;
  modified_ = true;
  return true;
}

ProfileList::AddOutcome ProfileList::AddNew() {
  (void)platform::EnsureDataFolder(context_.data_folder);
  // The suggested name is a language text that begins with a folder separator.
  QString suggested = text::Text("PROFILE_NEW");
  // Leading separators are stripped, so the suggested path joins the data folder with exactly one
  // '/'.
  while (suggested.startsWith(u'\\') || suggested.startsWith(u'/'))
    suggested.remove(0, 1);
  const std::optional<QString> chosen =
      context_.chooser->ChooseFileToSave(context_.data_folder + u'/' + suggested);
  if (!chosen) return AddOutcome::kCancelled;

  // The name is checked before the file system sees it.
  QString base_name = chosen->mid(chosen->lastIndexOf(u'/') + 1);
  // "Game.TVK" gives the base "Game" and keeps its path. "Game.txt" keeps the base "Game.txt" and
  // gets the path "Game.txt.tvk".
  const bool has_extension = base_name.endsWith(kExtension, Qt::CaseInsensitive);
  if (has_extension) base_name.chop(kExtension.size());
  if (!IsAllowedProfileName(base_name)) {
    context_.prompter->ShowMessage(text::TextWithPath("PROFILE_NAME_REFUSED", base_name));
    return AddOutcome::kRefused;
  }
  QString path = QFileInfo(*chosen).absoluteFilePath();
  if (!has_extension) path += kExtension;
  // A new profile never replaces a file, a user's profile least of all.
  const QFileInfo existing(path);
  // exists() follows symbolic links and is false for a dangling one. isSymLink catches that case,
  // so the write never goes through a link.
  if (existing.exists() || existing.isSymLink()) {
    context_.prompter->ShowMessage(text::TextWithPath("PROFILE_FILE_EXISTS", path));
    return AddOutcome::kRefused;
  }
  std::string error;
  if (!WriteDefaultProfileFile(path, &error)) {
    context_.prompter->ShowMessage(
        WithReason(text::TextWithPath("PROFILE_NEW_FAILED", path), error));
    return AddOutcome::kNotWritten;
  }
  Append(path);
  modified_ = true;
  return AddOutcome::kAdded;
}

ProfileList::AddOutcome ProfileList::AddExisting() {
  (void)platform::EnsureDataFolder(context_.data_folder);
  const std::optional<QString> chosen =
      context_.chooser->ChooseFileToOpen(context_.data_folder + QStringLiteral("/*") + kExtension);
  if (!chosen) return AddOutcome::kCancelled;
  const QString path = QFileInfo(*chosen).absoluteFilePath();
  // With no prompter, no format message is shown here; the check's reason is added to the message
  // below instead.
  const CheckOutcome check = CheckProfileFile(path, nullptr);
  if (check.result != kCheckValid) {
    context_.prompter->ShowMessage(
        WithReason(text::TextWithPath("PROFILE_NOT_LISTED", path), check.reason));
    return AddOutcome::kNotValid;
  }
  Append(path);
  modified_ = true;
  return AddOutcome::kAdded;
}

bool ProfileList::Remove(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  rows_.erase(rows_.begin() + row);
  // The check mark stays with its row, as the list shows it.
  if (checked_ == row) {
    checked_ = -1;
  } else if (checked_ > row) {
    // Rows after the removed one move up one place: with row 2 checked, removing row 0 checks row
    // 1.
    --checked_;
  }
  modified_ = true;
  return true;
}

bool ProfileList::Apply() {
  bool saved = true;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    // Writing before `&& saved` makes every value get written even after an earlier failure. Row r
    // goes under key r + 1.
    saved = context_.settings->Write(platform::ProfileSettingKey(static_cast<int>(r) + 1),
                                     rows_[r].path) &&
            saved;
  }
  // The row count goes under key 0, after the rows.
  saved = context_.settings->Write(platform::ProfileSettingKey(0), QString::number(rows_.size())) &&
          saved;
  // The keyboard requests are made even when the settings could not be saved.
  if (MayCheck(checked_)) context_.select_profile(checked_);
  context_.reload();
  context_.update_scene_button();
  // On failure the modified flag stays set, so Apply is still offered.
  if (!saved) {
    context_.prompter->ShowMessage(text::Text("PROFILE_LIST_NOT_SAVED"));
    return false;
  }
  modified_ = false;
  return true;
}

void ProfileList::MarkSwitched(int profile) {
  // A profile with no row, or a number outside the on-board range, leaves no row checked.
  checked_ = MayCheck(profile) && profile < static_cast<int>(rows_.size()) ? profile : -1;
  modified_ = false;
}

void ProfileList::Append(const QString& path) {
  rows_.push_back({path});
}

}  // namespace tarvik::profiles
