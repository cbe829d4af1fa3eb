#include "tray/tray_pictures.h"

#include <QPixmap>

#include "device/main_window_sink.h"

namespace tarvik::tray {
namespace {

QIcon LoadIcon(const QString& skin_folder, const char* name) {
  // QIcon(path) would defer loading and keep the path; a picture that does not decode must
  // give an empty icon now.
  const QPixmap picture(skin_folder + u'/' + QLatin1String(name));
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace

const QIcon* TrayPictures::Find(int id) const {
  switch (id) {
    case device::kIconNoKeyboard:
      return &no_keyboard;
    case device::kIconKeyboard:
      return &keyboard;
    case device::kIconMacroPlaying:
      return &macro_playing;
    default:
      return nullptr;
  }
}

TrayPictures LoadTrayPictures(const QString& skin_folder) {
  return {LoadIcon(skin_folder, "tray_none.png"), LoadIcon(skin_folder, "tray_keyboard.png"),
          LoadIcon(skin_folder, "tray_macro.png")};
}

QIcon LoadProgramIcon(const QString& skin_folder) {
  return LoadIcon(skin_folder, "tarvik.png");
}

}  // namespace tarvik::tray
