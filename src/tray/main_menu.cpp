#include "tray/main_menu.h"

#include <QCoreApplication>
#include <QMenu>

namespace tarvik::tray {

QMenu* BuildMainMenu(QWidget* owner, const QString& language_file,
                     std::function<void(int)> command) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("MAIN_MENU"));
  QObject* receiver =
      owner != nullptr ? static_cast<QObject*>(owner) : QCoreApplication::instance();
  AddLanguageItems(*menu, kMainMenuItems, receiver, std::move(command));
  RefreshLanguageCaptions(*menu, kMainMenuItems, language_file);
  return menu;
}

void ShowMainMenu(QWidget* owner, QPoint global_position, const QString& language_file,
                  std::function<void(int)> command) {
  QMenu* menu = BuildMainMenu(owner, language_file, std::move(command));
  // Chosen commands are queued on the owner, not on the menu, so deleting the menu once it
  // has closed never drops one.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(global_position);
}

}  // namespace tarvik::tray
