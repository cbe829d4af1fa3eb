// Placing controls by the rectangle records of a layout file. Every placed control takes its
// skin key as its object name.
#pragma once

#include <QPixmap>
#include <QStringView>

#include "platform/ini_document.h"
#include "skin/png_button.h"
#include "skin/rect_record.h"

class QWidget;

namespace tarvik::skin {

// Moves the button to the key's record and gives it the looks with the record's (x, y) as
// picture offset. A button whose record stands at (1, 1) (a missing key, too) is disabled.
RectRecord PlaceButton(CPngButton& button, const platform::IniDocument& layout, QStringView section,
                       QStringView key, const LookSet& looks);

// Moves any control to the key's record, position and size.
RectRecord PlaceControl(QWidget& control, const platform::IniDocument& layout, QStringView section,
                        QStringView key);

// Moves the control to the record's (x, y), keeping its size.
RectRecord PlaceAt(QWidget& control, const platform::IniDocument& layout, QStringView section,
                   QStringView key);

// Moves the button to the key's record in section, then shows the one surface in all five
// looks from the record of offset_key in offset_section: for controls whose look is drawn
// elsewhere than where they stand (the main window's arrows, in "BUTTONINFO2").
RectRecord PlaceWithPictureOffset(CPngButton& button, const platform::IniDocument& layout,
                                  QStringView section, QStringView key, QStringView offset_section,
                                  QStringView offset_key, const QPixmap& surface);

}  // namespace tarvik::skin
