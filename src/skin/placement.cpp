/*
 * Sets a control's object name to its skin key and moves it to the key's rectangle record. The
 * button variants also set the offset at which the button cuts its looks from the surfaces: either
 * the record's own position or the position of a second record.
 */
#include "skin/placement.h"

#include <QString>
#include <QWidget>

namespace tarvik::skin {

RectRecord PlaceButton(CPngButton& button, const platform::IniDocument& layout, QStringView section,
                       QStringView key, const LookSet& looks) {
  const RectRecord record = PlaceControl(button, layout, section, key);
  // The record's own (x, y) serves as the picture offset, so each look is cut from the surface at
  // the button's position in the layout.
  button.SetLooks(record.x, record.y, looks);
  if (record.IsUnplaced()) button.setEnabled(false);
  return record;
}

RectRecord PlaceControl(QWidget& control, const platform::IniDocument& layout, QStringView section,
                        QStringView key) {
  const RectRecord record = ReadRectRecord(layout, section, key);
  control.setObjectName(key.toString());
  control.setGeometry(record.Rect());
  return record;
}

RectRecord PlaceAt(QWidget& control, const platform::IniDocument& layout, QStringView section,
                   QStringView key) {
  const RectRecord record = ReadRectRecord(layout, section, key);
  control.setObjectName(key.toString());
  control.move(record.x, record.y);
  control.update();
  return record;
}

RectRecord PlaceWithPictureOffset(CPngButton& button, const platform::IniDocument& layout,
                                  QStringView section, QStringView key, QStringView offset_section,
                                  QStringView offset_key, const QPixmap& surface) {
  const RectRecord record = PlaceControl(button, layout, section, key);
  const RectRecord offset = ReadRectRecord(layout, offset_section, offset_key);
  // With one surface in all five looks, hovering, pressing, disabling or checking changes nothing
  // on screen. The look pair is left as it was.
  button.SetLooks(offset.x, offset.y, LookSet{surface, surface, surface, surface, surface});
  return record;
}

}  // namespace tarvik::skin
