/*
 * Finds and decodes the two pictures named in a layout's SCREEN section. ScreenPicturePath turns a
 * key into a path inside the layout's folder. LoadScreenPictures loads Main first, then Mask, and
 * stops at the first picture that fails, reporting that picture's path.
 */
#include "skin/screen_pictures.h"

#include <QFileInfo>

#include "skin/skin_picture.h"

namespace tarvik::skin {
namespace {

constexpr char16_t kScreen[] = u"SCREEN";

}  // namespace

QString ScreenPicturePath(const platform::IniDocument& layout, const QString& folder,
                          QStringView key) {
  const QString main_name = layout.String(kScreen, u"Main", QString());
  // Main is matched without regard to case and read directly. Any other key, Mask included, falls
  // back to Main's file name when it is absent.
  const QString name = key.compare(u"Main", Qt::CaseInsensitive) == 0
                           ? main_name
                           : layout.String(kScreen, key, main_name);
  return folder + u'/' + name;
}

std::optional<ScreenPictures> LoadScreenPictures(const platform::IniDocument& layout,
                                                 const QString& folder, QString* error) {
  const auto fail = [error](const QString& path) -> std::optional<ScreenPictures> {
    // A path that names an existing file failed to decode; anything else counts as missing.
    if (error != nullptr) {
      *error = QFileInfo(path).isFile()
                   ? QStringLiteral("the skin picture %1 cannot be decoded").arg(path)
                   : QStringLiteral("the skin picture %1 is missing").arg(path);
    }
    return std::nullopt;
  };
  const QString main_path = ScreenPicturePath(layout, folder, u"Main");
  const QString mask_path = ScreenPicturePath(layout, folder, u"Mask");
  const QImage background = LoadPicture(main_path);
  if (background.isNull()) return fail(main_path);
  // When Mask is absent or names the same file, the decoded Main image is reused instead of being
  // read twice.
  const QImage outline = mask_path == main_path ? background : LoadPicture(mask_path);
  if (outline.isNull()) return fail(mask_path);
  return ScreenPictures{QPixmap::fromImage(background), outline};
}

}  // namespace tarvik::skin
