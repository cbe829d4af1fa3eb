// The notification-area icon's menu: Open (the default item, shown bold), About, Exit.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "tray/language_menu.h"
#include "tray/menu_commands.h"

class QMenu;
class QObject;

namespace tarvik::tray {

inline constexpr LanguageMenuItem kTrayMenuItems[] = {
    {"MENU_11", kCommandOpen},
    {"MENU_22", kCommandAbout},
    {"MENU_33", kCommandExit},
};

// The menu with its items and captions as the language file has them now. The captions are
// read again every time the menu is about to show, so a changed file shows at the next
// opening. Commands reach command through receiver (see AddLanguageItems).
[[nodiscard]] std::unique_ptr<QMenu> BuildTrayMenu(const QString& language_file, QObject* receiver,
                                                   std::function<void(int)> command);

}  // namespace tarvik::tray
