/*
 * Reads and writes string settings through a fresh QSettings object per call. Each object is
 * scoped to the organisation, the application name and the PROFILES group. It also derives the
 * default application name from the running executable.
 */
#include "platform/app_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <filesystem>
#include <system_error>

namespace tarvik::platform {
namespace {

// QSettings is reentrant, not thread-safe: each call uses its own object, and QSettings keeps
// the instances of one file in step within the process.
class Group {
 public:
  explicit Group(const QString& application)
      : settings_(QSettings::NativeFormat, QSettings::UserScope,
                  QString::fromLatin1(kSettingsOrganisation), application) {
    // Entering the group makes every key used by Read and Write relative to PROFILES.
    settings_.beginGroup(QString::fromLatin1(kSettingsGroup));
  }
  QSettings& operator*() { return settings_; }
  QSettings* operator->() { return &settings_; }

 private:
  QSettings settings_;
};

}  // namespace

QString ExecutableBaseName() {
  std::error_code error;
  // This reads the Linux /proc link to the running binary; if it cannot be read, the name "tarvik"
  // is used.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return QStringLiteral("tarvik");
  // completeBaseName drops only the last suffix, so "tarvik.bin" gives "tarvik".
  return QFileInfo(QString::fromStdString(exe.filename().string())).completeBaseName();
}

AppSettings::AppSettings() : AppSettings(ExecutableBaseName()) {}

AppSettings::AppSettings(QString application) : application_(std::move(application)) {}

QString AppSettings::Read(QStringView key, const QString& fallback) const {
  Group group(application_);
  const QVariant value = group->value(key.toString());
  // An invalid value means the key is absent; a stored empty string still comes back empty, not as
  // the fallback.
  if (!value.isValid()) return fallback;
  return value.toString();
}

bool AppSettings::Write(QStringView key, const QString& value) const {
  Group group(application_);
  group->setValue(key.toString(), value);
  // Syncing at once lets status() report a failed write to the caller.
  group->sync();
  return group->status() == QSettings::NoError;
}

QString ProfileSettingKey(int number) {
  // The width 2 is a minimum: 3 gives "PROFILE03" and 123 gives "PROFILE123".
  return QStringLiteral("PROFILE%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace tarvik::platform
