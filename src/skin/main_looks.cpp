/*
 * Supplies the main window's surfaces and turns a letter pattern into the LookSet of a command
 * button or key button.
 */
#include "skin/main_looks.h"

#include "skin/skin_picture.h"

namespace tarvik::skin {

const MainSurfaces& LoadMainSurfaces(const QString& skin_folder, QSize client) {
  static SurfaceStore store;
  static MainSurfaces surfaces;
  const auto get = [&](const char* name) {
    return store.Surface(skin_folder + u'/' + QLatin1String(name), client);
  };
  // Each call fetches the seven pictures for this folder and size and overwrites the one static
  // set. A reference returned by an earlier call therefore sees the new surfaces.
  surfaces = {get("main_normal.jpg"),  get("main_over.jpg"), get("main_down.jpg"),
              get("main_disable.jpg"), get("Arrow.jpg"),     get("main_color0.jpg"),
              get("main_color1.jpg")};
  return surfaces;
}

LookSet LooksOf(const MainSurfaces& s, const char pattern[6]) {
  const auto pick = [&](char c) -> QPixmap {
    switch (c) {
      case 'O':
        return s.over;
      case 'D':
        return s.down;
      case 'X':
        return s.disabled;
      default:
        return s.normal;
    }
  };
  // Any letter other than O, D or X means normal. For example, "NODXN" gives normal, over, down,
  // disabled, and normal as the checked look.
  return {pick(pattern[0]), pick(pattern[1]), pick(pattern[2]), pick(pattern[3]), pick(pattern[4])};
}

LookSet KeyButtonLooks(const MainSurfaces& s) {
  return {s.normal, s.over, s.down, s.disabled, s.key_assigned};
}

}  // namespace tarvik::skin
