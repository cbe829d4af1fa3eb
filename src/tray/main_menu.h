// The main window's menu (its menu button): Import, Export, About, Exit.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "tray/language_menu.h"
#include "tray/menu_commands.h"

class QMenu;
class QWidget;

namespace tarvik::tray {

inline constexpr LanguageMenuItem kMainMenuItems[] = {
    {"MENU_1", kCommandImport},
    {"MENU_2", kCommandExport},
    {"MENU_3", kCommandAbout},
    {"MENU_4", kCommandClose},
};

// A new menu, a child of owner (which may be null), with captions as the language file has
// them now. Commands reach command through owner's event loop (see AddLanguageItems), or the
// application's when there is no owner.
[[nodiscard]] QMenu* BuildMainMenu(QWidget* owner, const QString& language_file,
                                   std::function<void(int)> command);

// Builds the menu and pops it up at global_position; returns at once. The menu deletes itself
// after it has closed; the chosen command, if any, follows.
void ShowMainMenu(QWidget* owner, QPoint global_position, const QString& language_file,
                  std::function<void(int)> command);

}  // namespace tarvik::tray
