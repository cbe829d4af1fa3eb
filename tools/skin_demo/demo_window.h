// The main window's skin on a CBaseDialog, with its command, key and arrow buttons.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "skin/base_dialog.h"
#include "skin/png_button.h"

namespace tarvik::skin_demo {

class DemoWindow : public skin::CBaseDialog {
  Q_OBJECT

 public:
  explicit DemoWindow(const QString& skins_folder);

  // The image button placed by a skin key, or null.
  skin::CPngButton* Button(const QString& key) const;
  // Moves the real pointer onto the button of a key, so the window system reports the hover.
  bool MovePointerTo(const QString& key);
  // Shows the look of a mouse resting on, or pressing, the button of a key (for screenshots).
  bool ForceHover(const QString& key);
  bool ForcePressed(const QString& key);
  // The window as it looks on screen: pixels outside its outline are transparent.
  QImage Screenshot();
  QStringList PlacedKeys() const;

 protected:
  bool OnInitDialog() override;

 private:
  skin::CPngButton* AddButton(const QString& key);
  void PlaceCommandButtons();
  void PlaceKeyButtons();
  void PlaceArrows();

  std::vector<skin::CPngButton*> buttons_;
};

}  // namespace tarvik::skin_demo
