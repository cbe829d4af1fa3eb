// Where the built skin lies, and reading its rectangle records.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ini_document.h"

namespace tarvik::skin_files {

inline QString SkinsDir() {
  return QStringLiteral(TARVIK_SKINS_DIR);
}

inline QString SkinPath(const QString& name) {
  return SkinsDir() + u'/' + name;
}

inline platform::IniDocument LoadSkinFile(const QString& name) {
  return platform::IniDocument::Load(SkinPath(name));
}

// A record "x,y,w,h": four decimal integers; anything after the fourth is ignored, as the
// program reads it. Nothing for a missing key or fewer than four numbers.
inline std::optional<QRect> Record(const platform::IniDocument& file, const QString& section,
                                   const QString& key) {
  const auto value = file.Value(section, key);
  if (!value) return std::nullopt;
  const QStringList parts = value->split(u',');
  if (parts.size() < 4) return std::nullopt;
  int n[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    n[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return QRect(n[0], n[1], n[2], n[3]);
}

}  // namespace tarvik::skin_files
