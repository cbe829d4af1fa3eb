// A button that shows a colour and lets the user choose another. The choice is asked through a
// chooser function (the colour dialog by default), so its owner or a test can answer instead.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

namespace tarvik::widgets {

class ColourButton : public QAbstractButton {
  Q_OBJECT

 public:
  // Returns the chosen colour, or nothing when the user cancelled.
  using Chooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

  explicit ColourButton(QWidget* parent = nullptr);

  // Shows the colour without signalling. An invalid colour is ignored.
  void SetColour(const QColor& colour);
  QColor Colour() const { return colour_; }

  // An empty chooser restores the colour dialog.
  void SetChooser(Chooser chooser);

  QSize sizeHint() const override;

  // The colour dialog: the chosen colour, or nothing on Cancel.
  [[nodiscard]] static std::optional<QColor> AskWithDialog(const QColor& current, QWidget* parent);

 signals:
  // The user chose a colour (the same as before counts); not sent on cancel.
  void ColourChosen(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Choose();

  QColor colour_ = Qt::black;
  Chooser chooser_;
};

}  // namespace tarvik::widgets
