/*
 * One-call INI access: reads load a fresh IniDocument on every call and take no lock. WriteString
 * loads, changes one key and saves under a single process-wide mutex, so two writers in this
 * process cannot lose each other's keys.
 */
#include "platform/profile_strings.h"

#include <mutex>

namespace tarvik::platform {
namespace {

// Writes are read-modify-write; two threads writing the same file must not lose a key.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

QString ProfileStrings::ReadString(const QString& file, QStringView section, QStringView key,
                                   const QString& fallback) {
  return IniDocument::Load(file).String(section, key, fallback);
}

int ProfileStrings::ReadInt(const QString& file, QStringView section, QStringView key,
                            int fallback) {
  return IniDocument::Load(file).Int(section, key, fallback);
}

QList<IniEntry> ProfileStrings::ReadSection(const QString& file, QStringView section) {
  return IniDocument::Load(file).Entries(section);
}

bool ProfileStrings::WriteString(const QString& file, QStringView section, QStringView key,
                                 QStringView value) {
  std::lock_guard lock(WriteMutex());
  IniLoadStatus status = IniLoadStatus::kLoaded;
  IniDocument document = IniDocument::Load(file, &status);
  // A missing file counts as an empty document, so the write creates it. Any other load status
  // refuses the write and leaves the file as it is.
  if (status != IniLoadStatus::kLoaded && status != IniLoadStatus::kMissing) return false;
  if (!document.SetValue(section, key, value)) return false;
  // Save's result is the write's result: false when the new file could not be written.
  return document.Save(file);
}

}  // namespace tarvik::platform
