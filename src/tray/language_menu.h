// Menus whose captions come from the language file: one action per item, named after its
// language key, and captions read anew (by the language section rule) whenever asked.
#pragma once

#include <QString>
#include <functional>
#include <span>
#include <string_view>

class QMenu;
class QObject;

namespace tarvik::tray {

struct LanguageMenuItem {
  std::string_view key;
  int command;
};

// Adds one action per item, in order. Choosing one calls command with the item's command from
// receiver's event loop once the menu has finished (so the command may delete the menu or its
// owner); nothing is called when receiver is gone by then.
void AddLanguageItems(QMenu& menu, std::span<const LanguageMenuItem> items, QObject* receiver,
                      std::function<void(int)> command);

// Sets the caption of every item from the language file as it is now. A missing key or file
// gives a blank caption.
void RefreshLanguageCaptions(QMenu& menu, std::span<const LanguageMenuItem> items,
                             const QString& language_file);

}  // namespace tarvik::tray
