// One-call access to INI files with the private-profile rules of IniDocument: each call reads
// the file anew. Code that reads many keys from one file loads an IniDocument once instead.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "platform/ini_document.h"

namespace tarvik::platform {

class ProfileStrings {
 public:
  // The value, or the fallback when the file, the section or the key is missing (or the file is
  // too large to read).
  static QString ReadString(const QString& file, QStringView section, QStringView key,
                            const QString& fallback);
  static int ReadInt(const QString& file, QStringView section, QStringView key, int fallback);
  // The key lines of a section, in file order.
  static QList<IniEntry> ReadSection(const QString& file, QStringView section);

  // Sets one key, keeping every other line of the file; creates the section, or the file (its
  // folder must exist), when missing. The file is replaced atomically. False when the file
  // cannot be read (too large, not a regular file), the names are unusable (see
  // IniDocument::SetValue) or the write fails; the file is then unchanged.
  [[nodiscard]] static bool WriteString(const QString& file, QStringView section, QStringView key,
                                        QStringView value);
};

}  // namespace tarvik::platform
