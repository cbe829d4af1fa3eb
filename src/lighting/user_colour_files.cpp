/*
 * Builds the paths of dadu.ini and of the numbered user colour files, and reads and writes their
 * INI values. Readers take a loaded IniDocument and fall back to defaults on missing or malformed
 * values. Writers go through EditIniFile, which saves only when the edit succeeds.
 * CreateUserColourFiles copies a template into each missing user file before it sets a flag in
 * dadu.ini, and RegisterUserColourSeeder hands that step to the platform's data folder seeder.
 */
#include "lighting/user_colour_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/paths.h"

namespace tarvik::lighting {
namespace {

using platform::IniDocument;
using platform::IniLoadStatus;

constexpr char16_t kPresentModeSection[] = u"PRESENTMODE";
constexpr char16_t kModeKey[] = u"mode";
constexpr char16_t kModeNameSection[] = u"MODENAME";
constexpr char16_t kToolKey[] = u"tool";
constexpr char16_t kBaseColourKey[] = u"jcolor";
constexpr char16_t kPaintColourKey[] = u"color";

// The separator is added only when the folder lacks one, so "a" and "a/" both give "a/name".
QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The fallback is used both when the key is absent and when ParseColour rejects the text.
Colour ColourOr(const IniDocument& file, const QString& section, QStringView key, Colour fallback) {
  const std::optional<QString> value = file.Value(section, key);
  if (!value) return fallback;
  return ParseColour(*value).value_or(fallback);
}

}  // namespace

QString SettingsFilePath(const QString& data_folder) {
  return Join(data_folder, QStringLiteral("dadu.ini"));
}

// For example, n = 3 gives "UserDengColor_3.userd" inside the folder.
QString UserColourFilePath(const QString& data_folder, int n) {
  return Join(data_folder, QStringLiteral("UserDengColor_%1.userd").arg(n));
}

// No separator is added: the prefix is followed directly by the number and ".userd".
QString TemplateFilePath(const QString& default_colour_prefix) {
  return default_colour_prefix + QString::number(kPristineFile) + QStringLiteral(".userd");
}

// Only the integer 1 reads as on; an absent key gives the default 0 and reads as off.
bool ReadSettingsFlag(const QString& data_folder, QStringView key) {
  return IniDocument::Load(SettingsFilePath(data_folder)).Int(kSettingsSection, key, 0) == 1;
}

// Returns false if the load, the set or the save fails.
bool WriteSettingsFlag(const QString& data_folder, QStringView key, bool on) {
  return EditIniFile(SettingsFilePath(data_folder), [&](IniDocument& file) {
    return file.SetValue(kSettingsSection, key, on ? u"1" : u"0");
  });
}

QString ModeSection(int mode) {
  return QStringLiteral("Mode%1").arg(mode);
}

// KeyColourOf reads such a value back as four integers, the last giving follows_base.
QString KeyColourText(const KeyColour& key) {
  return FormatColour(key.colour) +
         (key.follows_base ? QStringLiteral(",1") : QStringLiteral(",0"));
}

int CurrentUserModeOf(const IniDocument& file) {
  const int mode = file.Int(kPresentModeSection, kModeKey, 0);
  // A missing or out-of-range mode reads as 0.
  return mode >= 0 && mode < kUserModes ? mode : 0;
}

std::array<QString, kUserModes> UserModeNamesOf(const IniDocument& file) {
  std::array<QString, kUserModes> names;
  for (int n = 0; n < kUserModes; ++n) {
    names[static_cast<std::size_t>(n)] =
        file.String(kModeNameSection, QString::number(n), QStringLiteral("0"));
  }
  return names;
}

UserModeSettings SettingsOf(const IniDocument& file, int mode) {
  const QString section = ModeSection(mode);
  UserModeSettings settings;
  // Any tool value other than 1 is stored as 0.
  settings.tool = file.Int(section, kToolKey, 0) == 1 ? 1 : 0;
  settings.base = ColourOr(file, section, kBaseColourKey, kBlack);
  settings.paint = ColourOr(file, section, kPaintColourKey, kBlack);
  return settings;
}

KeyColour KeyColourOf(const IniDocument& file, int mode, int slot) {
  const std::optional<QString> value = file.Value(ModeSection(mode), QString::number(slot));
  if (!value) return {};
  std::array<int, 4> parts{};
  // A value that is not four integers, or whose colour parts fall outside 0..255, gives a default
  // KeyColour. Any non-zero fourth part sets follows_base, so "10,20,30,2" gives that colour
  // following the base.
  if (!ParseIntegers(*value, parts)) return {};
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] < 0 || parts[i] > 255) return {};
  }
  return {MakeColour(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                     static_cast<uint8_t>(parts[2])),
          parts[3] != 0};
}

bool SetSettings(IniDocument& file, int mode, const UserModeSettings& settings) {
  const QString section = ModeSection(mode);
  // The && chain stops at the first failed SetValue, so later keys are left unwritten.
  return file.SetValue(section, kToolKey, QString::number(settings.tool)) &&
         file.SetValue(section, kBaseColourKey, FormatColour(settings.base)) &&
         file.SetValue(section, kPaintColourKey, FormatColour(settings.paint));
}

bool EditIniFile(const QString& path, const std::function<bool(IniDocument&)>& edit) {
  IniLoadStatus status = IniLoadStatus::kLoaded;
  IniDocument file = IniDocument::Load(path, &status);
  // A missing file counts as an empty start and is created by Save. Any other failed load returns
  // false without touching the file.
  if (status != IniLoadStatus::kLoaded && status != IniLoadStatus::kMissing) return false;
  if (!edit(file)) return false;
  return file.Save(path);
}

bool CopyUserFile(const QString& from, const QString& to) {
  const QFileInfo info(from);
  // The size is checked before opening and again after reading at most one byte past the limit, so
  // a file that grows in between is still refused.
  if (!info.isFile() || info.size() > platform::kIniFileMaxBytes) return false;
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.read(platform::kIniFileMaxBytes + 1);
  if (source.error() != QFileDevice::NoError || bytes.size() > platform::kIniFileMaxBytes) {
    return false;
  }
  // QSaveFile writes to a temporary file, and commit replaces the target only when all bytes were
  // written.
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return false;
  if (target.write(bytes) != bytes.size()) {
    target.cancelWriting();
    return false;
  }
  return target.commit();
}

bool CreateUserColourFiles(const QString& data_folder, const QString& template_path) {
  bool all_there = true;
  // The loop bound is inclusive, so the pristine file is copied too. Every copy is attempted even
  // after one fails.
  for (int n = 0; n <= kPristineFile; ++n) {
    const QString path = UserColourFilePath(data_folder, n);
    // Whatever is there already is the user's: it is never replaced, not even when dadu.ini
    // cannot be read.
    if (QFileInfo::exists(path)) continue;
    if (!CopyUserFile(template_path, path)) all_there = false;
  }
  if (!all_there) return false;
  // The flag is written only when every file exists and the flag is not already 1. Its write
  // result is ignored.
  if (!ReadSettingsFlag(data_folder, kFilesCreatedKey)) {
    // Kept for those who read it; the files themselves say whether they exist.
    (void)WriteSettingsFlag(data_folder, kFilesCreatedKey, true);
  }
  return true;
}

void RegisterUserColourSeeder(const QString& template_path) {
  // The template path is captured by value, so the seeder does not depend on the caller's string.
  platform::SetDataFolderSeeder([template_path](const QString& data_folder) {
    // Best effort: files that could not be made now are made by the next start.
    (void)CreateUserColourFiles(data_folder, template_path);
  });
}

}  // namespace tarvik::lighting
