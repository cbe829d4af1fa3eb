// The program's icon in the notification area: three pictures (no keyboard, keyboard
// attached, macro playing), a tip, a context menu built from the language file and a click
// that opens the main window. The main window owns it and carries out its commands.
//
// The picture logic lives in TrayPictureState and the menu in BuildTrayMenu; QSystemTrayIcon
// only shows them, so everything but the showing works where there is no notification area.
// When the notification area goes away and comes back (a restarted panel), QSystemTrayIcon
// docks the icon again with its current picture and tip: on XEmbed trays it watches the tray
// manager selection, with StatusNotifierItem hosts it registers again with the new watcher.
#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "tray/tray_activation.h"
#include "tray/tray_picture_state.h"
#include "tray/tray_pictures.h"

class QMenu;

namespace tarvik::tray {

// The longest tip, in UTF-16 units.
inline constexpr int kTipMaxUnits = 127;

class CTrayIcon : public QObject {
  Q_OBJECT

 public:
  CTrayIcon(TrayPictures pictures, QString language_file, QObject* parent = nullptr);
  ~CTrayIcon() override;

  // Whether the desktop has a notification area now.
  [[nodiscard]] static bool Available();

  // Shows the icon with its current picture (no keyboard until a picture is set) and the tip,
  // cut to kTipMaxUnits.
  void AddIcon(const QString& tip);
  void RemoveIcon();

  // Shows the picture of an icon id (128, 141, 142) when it differs from the current one;
  // other ids are ignored. Safe from any thread: off this object's thread the change is queued.
  void SetIconPicture(int id);
  // kind kStateNormal with an id: show it and remember it; without an id: show the remembered
  // picture; kind kStateMacro: the macro-playing picture. Safe from any thread, like
  // SetIconPicture.
  void ShowStatePicture(int kind, std::optional<int> id);

  int current_picture() const { return state_.current(); }
  QIcon Icon() const { return icon_.icon(); }
  bool IsShown() const;
  QString Tip() const;
  // The context menu; its captions are refreshed every time it is about to show.
  QMenu* ContextMenu() const { return menu_.get(); }

  // What the icon does for a click as the tray reports it.
  void Activate(QSystemTrayIcon::ActivationReason reason);

 signals:
  // A chosen menu command or an opening click; delivered after the menu has closed.
  void Command(int id);

 private:
  void Show(std::optional<int> id);
  void EmitLater(int id);

  TrayPictures pictures_;
  QString language_file_;
  TrayPictureState state_;
  TrayActivation activation_;
  // Declared before the icon, which refers to it, so it outlives the icon.
  std::unique_ptr<QMenu> menu_;
  QSystemTrayIcon icon_;
};

// The tip as it is shown: at most kTipMaxUnits, never ending in half a character.
[[nodiscard]] QString TipText(const QString& tip);

}  // namespace tarvik::tray
