/*
 * Loads the assignment dialog's five picture sets from the skin folder and maps pages and sets
 * onto them. Each set is read from "<prefix>_normal.jpg", "_over.jpg", "_down.jpg" and optionally
 * "_disable.jpg" through a function-static SurfaceStore, and all five live in one static
 * CompositeSurfaces whose reference callers keep.
 */
#include "assign/composite_looks.h"

#include "skin/skin_picture.h"

namespace tarvik::assign {
namespace {

// normal, over, down and disabled pictures; a set without a disabled picture shows its
// normal one there.
skin::LookSet LoadSet(skin::SurfaceStore& store, const QString& folder, QSize client,
                      const char* prefix, bool has_disabled) {
  const auto get = [&](const char* look) {
    return store.Surface(folder + u'/' + QLatin1String(prefix) + QLatin1String(look), client);
  };
  const QPixmap normal = get("_normal.jpg");
  const QPixmap down = get("_down.jpg");
  // The fields are normal, over, down, disabled and checked; the checked look is the down picture,
  // and without a disabled picture the normal one stands in.
  return {normal, get("_over.jpg"), down, has_disabled ? get("_disable.jpg") : normal, down};
}

}  // namespace

// Each call rebuilds all five sets into the same static object, so a reference from an earlier
// call shows the latest call's folder and size.
const CompositeSurfaces& LoadCompositeSurfaces(const QString& skin_folder, QSize client) {
  static skin::SurfaceStore store;
  static CompositeSurfaces surfaces;
  surfaces = {LoadSet(store, skin_folder, client, "key", true),
              LoadSet(store, skin_folder, client, "macro", true),
              LoadSet(store, skin_folder, client, "macro2", true),
              LoadSet(store, skin_folder, client, "media", false),
              LoadSet(store, skin_folder, client, "function", false)};
  return surfaces;
}

const skin::LookSet& LooksOf(const CompositeSurfaces& surfaces, PictureSet set) {
  switch (set) {
    case PictureSet::kMacro:
      return surfaces.macro;
    case PictureSet::kMacro2:
      return surfaces.macro2;
    case PictureSet::kMedia:
      return surfaces.media;
    case PictureSet::kFunction:
      return surfaces.function;
    case PictureSet::kKey:
      // Key, and any value outside the enum, falls through to the key set.
      break;
  }
  return surfaces.key;
}

PictureSet PictureSetOf(Page page) {
  switch (page) {
    case Page::kMacro:
      return PictureSet::kMacro;
    case Page::kMedia:
      return PictureSet::kMedia;
    case Page::kFunction:
      return PictureSet::kFunction;
    case Page::kKey:
      break;
  }
  return PictureSet::kKey;
}

}  // namespace tarvik::assign
