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

// Nothing when either picture cannot be opened, read or decoded; then *error (when given)
// names the picture and what is wrong with it, in one English sentence.
[[nodiscard]] std::optional<ScreenPictures> LoadScreenPictures(const platform::IniDocument& layout,
                                                               const QString& folder,
                                                               QString* error = nullptr);

}  // namespace tarvik::skin
