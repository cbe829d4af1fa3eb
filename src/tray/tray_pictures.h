// The notification-area icon's three pictures and the program's icon, read from the skin
// folder. A picture that is missing or cannot be decoded is an empty icon.
#pragma once

#include <QIcon>
#include <QString>

namespace tarvik::tray {

struct TrayPictures {
  QIcon no_keyboard;    // 128
  QIcon keyboard;       // 141
  QIcon macro_playing;  // 142

  // The picture of an icon id, or null for an id that is none of the three.
  [[nodiscard]] const QIcon* Find(int id) const;
};

[[nodiscard]] TrayPictures LoadTrayPictures(const QString& skin_folder);
[[nodiscard]] QIcon LoadProgramIcon(const QString& skin_folder);

}  // namespace tarvik::tray
