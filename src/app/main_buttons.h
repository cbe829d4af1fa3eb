// Every image button of the main window, placed from its layout file and dressed from the
// main surfaces: the command buttons, the 106 key buttons, the nine G buttons and the arrow
// pictures. Each carries its skin key as object name; clicks reach one handler with the
// button's control id.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>

#include "keys/keyboard_picture.h"
#include "platform/ini_document.h"
#include "skin/png_button.h"

namespace tarvik::app {

class MainButtons {
 public:
  using Clicked = std::function<void(int control_id)>;

  // Creates and places the buttons on window. The surfaces are made at this first start.
  void Build(QWidget& window, const platform::IniDocument& layout, const QString& skin_folder,
             const Clicked& clicked);
  bool built() const { return !by_id_.isEmpty(); }

  skin::CPngButton* ById(int control_id) const { return by_id_.value(control_id, nullptr); }
  skin::CPngButton* ByKey(const QString& key) const { return by_key_.value(key, nullptr); }
  skin::CPngButton* KeyButton(keys::ButtonIndex index) const {
    return key_buttons_[static_cast<std::size_t>(index)];
  }
  skin::CPngButton* GButton(int n) const { return g_buttons_[static_cast<std::size_t>(n)]; }
  QList<skin::CPngButton*> All() const { return by_id_.values(); }

 private:
  skin::CPngButton* Add(QWidget& window, int control_id, const QString& key,
                        const Clicked& clicked);

  QHash<int, skin::CPngButton*> by_id_;
  QHash<QString, skin::CPngButton*> by_key_;
  std::array<skin::CPngButton*, keys::kKeyButtonCount> key_buttons_{};
  std::array<skin::CPngButton*, keys::kGButtonCount> g_buttons_{};
};

}  // namespace tarvik::app
