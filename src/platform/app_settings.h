// The application's per-user settings: string values in the group "PROFILES", stored by
// QSettings under the organisation "Tarvik_Morlen" and the executable's base name.
#pragma once

#include <QString>
#include <QStringView>

namespace tarvik::platform {

class AppSettings {
 public:
  // Settings of the running executable.
  AppSettings();
  // Settings under another application name (tests, tools that share the program's settings).
  explicit AppSettings(QString application);

  const QString& Application() const { return application_; }

  QString Read(QStringView key, const QString& fallback) const;
  // True when the value reached the settings file.
  [[nodiscard]] bool Write(QStringView key, const QString& value) const;

 private:
  QString application_;
};

inline constexpr char kSettingsOrganisation[] = "Tarvik_Morlen";
inline constexpr char kSettingsGroup[] = "PROFILES";

// "PROFILE" and the slot number as two digits: the profile dialog's entries.
QString ProfileSettingKey(int number);

// The executable's file name without its extension.
QString ExecutableBaseName();

}  // namespace tarvik::platform
