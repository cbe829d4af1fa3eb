/*
 * Paints a framed colour well and, when clicked, asks for a new colour through the owner's chooser
 * or, when none is set, the colour dialog. Choose passes the answer to SetColour and then emits
 * ColourChosen; SetColour alone never signals. SetColour also keeps the accessible name equal to
 * the colour's hex form. Painting reads only colour_ and the button's down, hover, focus and
 * enabled states.
 */
#include "widgets/colour_button.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <utility>

namespace tarvik::widgets {
namespace {

constexpr int kDefaultWidth = 48;
constexpr int kDefaultHeight = 24;
constexpr double kDisabledOpacity = 0.35;

}  // namespace

ColourButton::ColourButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Repaints on entering and leaving, for the lit edge.
  setAttribute(Qt::WA_Hover);
  // The default colour gets its accessible name here, the same way SetColour names a colour the
  // owner gives.
  setAccessibleName(colour_.name(QColor::HexRgb));
  connect(this, &QAbstractButton::clicked, this, &ColourButton::Choose);
}

void ColourButton::SetColour(const QColor& colour) {
  if (!colour.isValid()) return;
  // Stored as RGB, so name(HexRgb) and Colour() see one colour spec whatever spec the caller
  // passed.
  colour_ = colour.toRgb();
  setAccessibleName(colour_.name(QColor::HexRgb));
  update();
}

void ColourButton::SetChooser(Chooser chooser) {
  chooser_ = std::move(chooser);
}

QSize ColourButton::sizeHint() const {
  return {kDefaultWidth, kDefaultHeight};
}

std::optional<QColor> ColourButton::AskWithDialog(const QColor& current, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(current, parent);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void ColourButton::Choose() {
  // The dialog runs an event loop of its own, in which the owner may delete this button.
  const QPointer<ColourButton> self(this);
  const std::optional<QColor> chosen =
      chooser_ ? chooser_(colour_, this) : AskWithDialog(colour_, this);
  // self is checked first because touching colour_ or emitting from a button deleted during the
  // chooser would use a freed object; an invalid colour from a custom chooser counts as a cancel.
  if (self.isNull() || !chosen.has_value() || !chosen->isValid()) return;
  SetColour(*chosen);
  emit ColourChosen(colour_);
}

void ColourButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& colours = palette();
  // drawRect with a one-pixel pen covers one pixel past the right and bottom edges, so a 48x24
  // button gives a 47x23 rect whose outline spans pixels 0..47 and 0..23.
  QRect well = rect().adjusted(0, 0, -1, -1);
  // Pressed, the colour sinks by a pixel; under the mouse, its edge lights up.
  if (isDown()) well.translate(1, 1);
  painter.setPen(underMouse() && isEnabled() ? colours.color(QPalette::Highlight)
                                             : colours.color(QPalette::Mid));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(well);
  // Set after the outline, so on a disabled button only the fill fades.
  if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
  // Leaves a one-pixel gap inside the outline on all four sides; the -1 on the right and bottom
  // offsets drawRect's extra pixel there.
  painter.fillRect(well.adjusted(2, 2, -1, -1), colour_);
  if (hasFocus()) {
    // Back to full opacity so that the focus frame is not faded on a disabled button.
    painter.setOpacity(1.0);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = well.adjusted(1, 1, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace tarvik::widgets
