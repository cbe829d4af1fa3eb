// The look surfaces of the key assignment dialog: five picture sets, each showing every button
// of the dialog in one accent colour. In every set the checked look is the pressed one.
#pragma once

#include <QSize>
#include <QString>

#include "assign/assignment_controls.h"
#include "skin/png_button.h"

namespace tarvik::assign {

enum class PictureSet { kKey, kMacro, kMacro2, kMedia, kFunction };

struct CompositeSurfaces {
  skin::LookSet key, macro, macro2, media, function;
};

// Made from the skin folder's pictures at the first call for a size and kept for the rest of
// the run; every later opening shares them.
const CompositeSurfaces& LoadCompositeSurfaces(const QString& skin_folder, QSize client);

const skin::LookSet& LooksOf(const CompositeSurfaces& surfaces, PictureSet set);

// A page button wears its page's set, so the shown page's colour is its own.
PictureSet PictureSetOf(Page page);

}  // namespace tarvik::assign
