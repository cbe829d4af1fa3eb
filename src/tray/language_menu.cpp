/*
 * Creates menu actions from key and command pairs and fills their captions from the language file,
 * finding each action again by its object name, which is its key.
 */
#include "tray/language_menu.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

#include "text/language_texts.h"

namespace tarvik::tray {
namespace {

QString KeyName(std::string_view key) {
  return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

void AddLanguageItems(QMenu& menu, std::span<const LanguageMenuItem> items, QObject* receiver,
                      std::function<void(int)> command) {
  for (const LanguageMenuItem& item : items) {
    QAction* action = menu.addAction(QString());
    action->setObjectName(KeyName(item.key));
    action->setData(item.command);
    const int id = item.command;
    // With receiver as context the connection goes when receiver is destroyed; the inner call is
    // queued, so command runs only after the menu's own event handling has returned.
    QObject::connect(action, &QAction::triggered, receiver, [receiver, id, command] {
      QMetaObject::invokeMethod(
          receiver, [id, command] { command(id); }, Qt::QueuedConnection);
    });
  }
}

void RefreshLanguageCaptions(QMenu& menu, std::span<const LanguageMenuItem> items,
                             const QString& language_file) {
  for (const LanguageMenuItem& item : items) {
    if (QAction* action = menu.findChild<QAction*>(KeyName(item.key), Qt::FindDirectChildrenOnly))
      action->setText(text::ReadLanguageText(language_file, item.key));
  }
}

}  // namespace tarvik::tray
