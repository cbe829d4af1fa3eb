/*
 * Creates the main window's image buttons in three groups (command, key and G buttons) and
 * registers each by control id and by skin key. It then moves the buttons listed in the second
 * layout section onto the arrow picture. Button looks come from surfaces loaded once for the
 * window's size, and every click goes to one callback with the button's control id.
 */
#include "app/main_buttons.h"

#include "keys/key_codes.h"
#include "skin/main_looks.h"
#include "skin/placement.h"

namespace tarvik::app {
namespace {
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
constexpr char16_t kButtonInfo2[] = u"BUTTONINFO2";
}  // namespace

skin::CPngButton* MainButtons::Add(QWidget& window, int control_id, const QString& key,
                                   const Clicked& clicked) {
  // Parented to the window, which deletes it.
  auto* button = new skin::CPngButton(&window);
  button->setObjectName(key);
  // A repeated id or key replaces the earlier entry in the lookup.
  by_id_.insert(control_id, button);
  by_key_.insert(key, button);
  QObject::connect(button, &QAbstractButton::clicked, &window,
                   [clicked, control_id] { clicked(control_id); });
  return button;
}

void MainButtons::Build(QWidget& window, const platform::IniDocument& layout,
                        const QString& skin_folder, const Clicked& clicked) {
  const skin::MainSurfaces& surfaces = skin::LoadMainSurfaces(skin_folder, window.size());
  for (const skin::MainCommandButton& command : skin::kMainCommandButtons) {
    const QString key = QString::fromLatin1(command.key);
    skin::CPngButton* button = Add(window, command.control_id, key, clicked);
    skin::PlaceButton(*button, layout, kButtonInfo, key, skin::LooksOf(surfaces, command.looks));
  }
  const skin::LookSet key_looks = skin::KeyButtonLooks(surfaces);
  for (std::size_t i = 0; i < keys::kKeyButtons.size(); ++i) {
    const keys::KeyButton& key_button = keys::kKeyButtons[i];
    const QString key = keys::SkinKeyOf(key_button.code);
    skin::CPngButton* button = Add(window, key_button.control_id, key, clicked);
    skin::PlaceButton(*button, layout, kButtonInfo, key, key_looks);
    key_buttons_[i] = button;
  }
  for (int n = 0; n < keys::kGButtonCount; ++n) {
    // Skin keys run FUNC_G1, FUNC_G2 and onward from the zero-based index.
    const QString key = QStringLiteral("FUNC_G%1").arg(n + 1);
    skin::CPngButton* button =
        Add(window, keys::kGButtonControlIds[static_cast<std::size_t>(n)], key, clicked);
    skin::PlaceButton(*button, layout, kButtonInfo, key, key_looks);
    g_buttons_[static_cast<std::size_t>(n)] = button;
  }
  // A key of the second section takes its looks from the arrow picture.
  for (const QString& key : layout.Keys(kButtonInfo2)) {
    // Keys of the second section with no matching button are skipped.
    if (skin::CPngButton* button = ByKey(key)) {
      skin::PlaceWithPictureOffset(*button, layout, kButtonInfo, key, kButtonInfo2, key,
                                   surfaces.arrow);
    }
  }
}

}  // namespace tarvik::app
