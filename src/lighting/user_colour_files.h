// The user colour files (.userd) and the settings file dadu.ini in the data folder. They are
// user files: a missing file, section or key reads as its default, and so does a value that
// cannot be parsed.
//
//   [PRESENTMODE] mode=M              current user mode, 0..9 (default 0)
//   [MODENAME]    0=name ... 9=name   display names (default "0")
//   [ModeN]       tool=0|1            painting tool (default 0)
//                 jcolor=R,G,B        base colour (default 0,0,0)
//                 color=R,G,B         paint colour (default 0,0,0)
//                 SLOT=R,G,B,F        a key's colour; F non-zero: it follows the base colour
//                                     (default 255,0,0,1)
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "lighting/colour.h"
#include "platform/ini_document.h"

namespace tarvik::lighting {

inline constexpr int kUserModes = 10;
// User colour files 0..2 belong to the profiles; file 3 keeps the shipped defaults for restoring.
inline constexpr int kPristineFile = 3;

inline constexpr char16_t kSettingsSection[] = u"KEYCOLOR";
inline constexpr char16_t kLightingModeKey[] = u"DengCheck";
inline constexpr char16_t kFilesCreatedKey[] = u"usermodeCheck";

QString SettingsFilePath(const QString& data_folder);
QString UserColourFilePath(const QString& data_folder, int n);
// The shipped defaults: the template prefix (Skins/UserDengColor_) + "3.userd".
QString TemplateFilePath(const QString& default_colour_prefix);

// A key of dadu.ini that is on when it reads as the number 1.
bool ReadSettingsFlag(const QString& data_folder, QStringView key);
[[nodiscard]] bool WriteSettingsFlag(const QString& data_folder, QStringView key, bool on);

struct UserModeSettings {
  int tool = 0;  // 0: paint with the paint colour, 1: paint with the base colour
  Colour base = kBlack;
  Colour paint = kBlack;
  friend bool operator==(const UserModeSettings&, const UserModeSettings&) = default;
};

struct KeyColour {
  Colour colour = kRed;
  bool follows_base = true;
  friend bool operator==(const KeyColour&, const KeyColour&) = default;
};

QString ModeSection(int mode);
QString KeyColourText(const KeyColour& key);

// Readers over a file parsed once.
int CurrentUserModeOf(const platform::IniDocument& file);
std::array<QString, kUserModes> UserModeNamesOf(const platform::IniDocument& file);
UserModeSettings SettingsOf(const platform::IniDocument& file, int mode);
KeyColour KeyColourOf(const platform::IniDocument& file, int mode, int slot);

// Writers: `tool`, `jcolor` and `color` of a user mode.
[[nodiscard]] bool SetSettings(platform::IniDocument& file, int mode,
                               const UserModeSettings& settings);

// Loads the file, applies the edit and saves it when the edit returns true. A file that cannot
// be read (too large, not a regular file) is never rewritten; a missing one is created (its
// folder must exist). False when nothing was saved.
[[nodiscard]] bool EditIniFile(const QString& path,
                               const std::function<bool(platform::IniDocument&)>& edit);

// Copies a file's bytes over another, atomically: when the source cannot be read, or is larger
// than any INI file the program reads, the target keeps its contents.
[[nodiscard]] bool CopyUserFile(const QString& from, const QString& to);

// Copies the template to each of user colour files 0..3 that does not exist yet; a file that
// exists is never replaced. Once all four exist, dadu.ini records that (usermodeCheck=1) when
// it can. When the template cannot be read or a copy fails, the missing files stay missing
// and the next start tries again. True when all four files exist afterwards.
[[nodiscard]] bool CreateUserColourFiles(const QString& data_folder, const QString& template_path);

// Seeds a newly created data folder with the user colour files from this template.
void RegisterUserColourSeeder(const QString& template_path);

}  // namespace tarvik::lighting
