// The two pictures a skinned window is made of, named by the SCREEN section of its layout file.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <optional>

#include "platform/ini_document.h"

namespace tarvik::skin {

struct ScreenPictures {
  QPixmap background;  // SCREEN/Main: what the window shows, and its size
  QImage outline;      // SCREEN/Mask (default: the Main picture): the window's shape
};

// The file a SCREEN key names, inside the layout's folder.
QString ScreenPicturePath(const platform::IniDocument& layout, const QString& folder,
                          QStringView key);

// Nothing when either picture cannot be opened, read or decoded.
std::optional<ScreenPictures> LoadScreenPictures(const platform::IniDocument& layout,
                                                 const QString& folder);

// A window without its pictures cannot be shown: the process ends at once, with exit code 0 and
// nothing written.
[[noreturn]] void EndProcessForMissingSkin();

}  // namespace tarvik::skin
