// The macro memory meter under the action list: a bar of how much of the keyboard's macro
// memory the macro list takes, with the bytes used and left as its caption; red when the list
// does not fit and Apply on the main window would refuse it.
#pragma once

#include <QString>
#include <QWidget>

#include "macros/macro_memory.h"

namespace tarvik::macros {

// The caption for a measurement, from the language texts.
QString MemoryMeterCaption(const MacroMemoryUse& use);

class MacroMemoryMeter final : public QWidget {
  Q_OBJECT

 public:
  explicit MacroMemoryMeter(QWidget* parent = nullptr);

  void Show(const MacroMemoryUse& use);
  const MacroMemoryUse& Use() const { return use_; }
  const QString& Caption() const { return caption_; }
  // The bar's colour: the accent colour, red when the list is too long.
  QColor BarColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MacroMemoryUse use_;
  QString caption_;
};

}  // namespace tarvik::macros
