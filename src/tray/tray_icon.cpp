/*
 * Shows a QSystemTrayIcon whose picture is chosen by TrayPictureState and supplied by
 * TrayPictures, whose clicks are filtered by TrayActivation and whose menu comes from
 * BuildTrayMenu. Menu choices and opening clicks both leave as Command through a queued call.
 * Picture requests from other threads are re-posted to this object's thread before the state is
 * touched.
 */
#include "tray/tray_icon.h"

#include <QMenu>
#include <QMetaObject>
#include <QThread>

#include "tray/menu_commands.h"
#include "tray/tray_menu.h"

namespace tarvik::tray {

QString TipText(const QString& tip) {
  // Example: a 130-unit tip is cut to 127 units, or to 126 when the 127th unit is the first half
  // of a surrogate pair.
  if (tip.size() <= kTipMaxUnits) return tip;
  qsizetype length = kTipMaxUnits;
  if (tip.at(length - 1).isHighSurrogate()) --length;
  return tip.left(length);
}

CTrayIcon::CTrayIcon(TrayPictures pictures, QString language_file, QObject* parent)
    : QObject(parent),
      pictures_(std::move(pictures)),
      language_file_(std::move(language_file)),
      menu_(BuildTrayMenu(language_file_, this, [this](int id) { emit Command(id); })) {
  icon_.setObjectName(QStringLiteral("TRAY_ICON"));
  // The state starts at the no-keyboard id, so Find returns one of the three pictures here.
  icon_.setIcon(*pictures_.Find(state_.current()));
  icon_.setContextMenu(menu_.get());
  connect(&icon_, &QSystemTrayIcon::activated, this, &CTrayIcon::Activate);
}

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::Available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayIcon::AddIcon(const QString& tip) {
  icon_.setToolTip(TipText(tip));
  icon_.show();
}

void CTrayIcon::RemoveIcon() {
  icon_.hide();
}

bool CTrayIcon::IsShown() const {
  return icon_.isVisible();
}

QString CTrayIcon::Tip() const {
  return icon_.toolTip();
}

void CTrayIcon::SetIconPicture(int id) {
  // Queued with this as context, so the call is dropped if the icon is destroyed first; on its own
  // thread the state is updated and shown directly.
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, id] { SetIconPicture(id); }, Qt::QueuedConnection);
    return;
  }
  Show(state_.Set(id));
}

void CTrayIcon::ShowStatePicture(int kind, std::optional<int> id) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, kind, id] { ShowStatePicture(kind, id); }, Qt::QueuedConnection);
    return;
  }
  Show(state_.SetState(kind, id));
}

void CTrayIcon::Show(std::optional<int> id) {
  if (id) icon_.setIcon(*pictures_.Find(*id));
}

void CTrayIcon::Activate(QSystemTrayIcon::ActivationReason reason) {
  if (activation_.Opens(reason)) EmitLater(kCommandOpen);
}

void CTrayIcon::EmitLater(int id) {
  // The receiver may delete this icon; let the tray's own event handling finish first.
  QMetaObject::invokeMethod(
      this, [this, id] { emit Command(id); }, Qt::QueuedConnection);
}

}  // namespace tarvik::tray
