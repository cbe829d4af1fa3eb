/*
 * Builds the tray's context menu from kTrayMenuItems and keeps its captions in step with the
 * language file.
 */
#include "tray/tray_menu.h"

#include <QMenu>

namespace tarvik::tray {

std::unique_ptr<QMenu> BuildTrayMenu(const QString& language_file, QObject* receiver,
                                     std::function<void(int)> command) {
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName(QStringLiteral("TRAY_MENU"));
  AddLanguageItems(*menu, kTrayMenuItems, receiver, std::move(command));
  // kTrayMenuItems has three items, so the first action, Open, exists here and becomes the
  // default.
  menu->setDefaultAction(menu->actions().constFirst());
  RefreshLanguageCaptions(*menu, kTrayMenuItems, language_file);
  QMenu* shown = menu.get();
  // language_file is captured by copy, because the caller's reference need not outlive the menu.
  QObject::connect(shown, &QMenu::aboutToShow, shown, [shown, language_file] {
    RefreshLanguageCaptions(*shown, kTrayMenuItems, language_file);
  });
  return menu;
}

}  // namespace tarvik::tray
