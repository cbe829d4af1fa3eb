#include "skin/screen_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "skin/skin_picture.h"

namespace tarvik::skin {
namespace {

constexpr char16_t kScreen[] = u"SCREEN";

}  // namespace

QString ScreenPicturePath(const platform::IniDocument& layout, const QString& folder,
                          QStringView key) {
  const QString main_name = layout.String(kScreen, u"Main", QString());
  const QString name = key.compare(u"Main", Qt::CaseInsensitive) == 0
                           ? main_name
                           : layout.String(kScreen, key, main_name);
  return folder + u'/' + name;
}

std::optional<ScreenPictures> LoadScreenPictures(const platform::IniDocument& layout,
                                                 const QString& folder) {
  const QString main_path = ScreenPicturePath(layout, folder, u"Main");
  const QString mask_path = ScreenPicturePath(layout, folder, u"Mask");
  const QImage background = LoadPicture(main_path);
  if (background.isNull()) return std::nullopt;
  const QImage outline = mask_path == main_path ? background : LoadPicture(mask_path);
  if (outline.isNull()) return std::nullopt;
  return ScreenPictures{QPixmap::fromImage(background), outline};
}

void EndProcessForMissingSkin() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace tarvik::skin
