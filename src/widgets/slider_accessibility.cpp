/*
 * Gives the picture slider an accessible interface with the slider role and a value interface over
 * its position and range. The factory answers only for PictureSlider objects and returns null for
 * any other object. InstallSliderAccessibility registers the factory once through a function-local
 * static.
 */
#include "widgets/slider_accessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QString>
#include <QVariant>

#include "widgets/picture_slider.h"

namespace tarvik::widgets {

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(PictureSlider* slider)
      : QAccessibleWidget(slider, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The value interface is this same object, seen through its second base class.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    // The value text is the position as a decimal number.
    if (kind == QAccessible::Value) return QString::number(Slider()->Position());
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Slider()->Position(); }
  QVariant minimumValue() const override { return Slider()->Minimum(); }
  QVariant maximumValue() const override { return Slider()->Maximum(); }
  QVariant minimumStepSize() const override { return 1; }
  // A screen reader sets the value for the user, so it counts as the user's move.
  void setCurrentValue(const QVariant& value) override {
    bool is_number = false;
    const int position = value.toInt(&is_number);
    // A value that is not a whole number, or any value while the slider is disabled, is ignored;
    // Move clamps out-of-range numbers and emits PositionChanged.
    if (is_number && Slider()->isEnabled()) Slider()->Move(position, true);
  }

 private:
  PictureSlider* Slider() const { return static_cast<PictureSlider*>(widget()); }
};

namespace {

QAccessibleInterface* MakeSliderAccessible(const QString& /*class_name*/, QObject* object) {
  auto* slider = qobject_cast<PictureSlider*>(object);
  return slider != nullptr ? new SliderAccessible(slider) : nullptr;
}

}  // namespace

void InstallSliderAccessibility() {
  // A function-local static is initialised once, even with concurrent callers, so constructing
  // many sliders installs the factory once.
  static const bool installed = [] {
    QAccessible::installFactory(&MakeSliderAccessible);
    return true;
  }();
  (void)installed;
}

}  // namespace tarvik::widgets
