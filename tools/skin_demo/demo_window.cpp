/*
 * Builds a dialog from the main window's skin and fills it with image buttons placed from the skin
 * layout: command buttons with their captions, keyboard keys and G buttons, then arrow buttons.
 * Every created button is recorded in buttons_, parented to the window. Button finds one by
 * comparing object names to the key, so every lookup depends on each button's object name matching
 * its skin key. OnInitDialog does the placing; the remaining public methods serve the demo's
 * command line, which moves the pointer, forces looks and saves screenshots.
 */
#include "demo_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>

#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "skin/main_looks.h"
#include "skin/placement.h"
#include "skin/skin_picture.h"

namespace tarvik::skin_demo {
namespace {

using skin::CPngButton;
using skin::LookSet;

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
constexpr char16_t kButtonInfo2[] = u"BUTTONINFO2";
constexpr int kMainTemplate = 102;

// The windows take these texts from the language file; the demo shows English ones.
struct Caption {
  const char* key;
  const char* text;
};

constexpr Caption kCaptions[] = {
    {"FUNC_PROFILES", "Scene mode"},
    {"FUNC_MACRO", "Macros"},
    {"FUNC_DEFAULT", "Defaults"},
    {"FUNC_PROFILE1", "Profile 1"},
    {"FUNC_PROFILE2", "Profile 2"},
    {"FUNC_PROFILE3", "Profile 3"},
    {"CONTROL_OK", "OK"},
    {"CONTROL_CANCEL", "Cancel"},
    {"CONTROL2_APPLY", "Apply"},
};

const QColor kCaptionColour(230, 234, 242);
constexpr int kCaptionPoints = 9;

}  // namespace

// The layout is read from Main.ini in the given skins folder, and the folder itself is passed
// along as well.
DemoWindow::DemoWindow(const QString& skins_folder)
    : CBaseDialog(kMainTemplate, nullptr, skins_folder + QStringLiteral("/Main.ini"),
                  skins_folder) {
  setWindowTitle(QStringLiteral("Tarvik skin demo"));
}

// If the base init fails, nothing is placed. The empty check makes a repeated init keep the
// existing buttons rather than add a second set. PlaceArrows runs last because it reuses buttons
// the earlier passes created for the same key.
bool DemoWindow::OnInitDialog() {
  if (!CBaseDialog::OnInitDialog()) return false;
  if (buttons_.empty()) {
    PlaceCommandButtons();
    PlaceKeyButtons();
    PlaceArrows();
  }
  return true;
}

// The window owns the button as its Qt parent; buttons_ only points at it. The key is the first
// tooltip, which PlaceKeyButtons later replaces.
CPngButton* DemoWindow::AddButton(const QString& key) {
  auto* button = new CPngButton(this);
  button->SetTooltip(key, true);
  buttons_.push_back(button);
  return button;
}

void DemoWindow::PlaceCommandButtons() {
  const skin::MainSurfaces& s = skin::LoadMainSurfaces(LayoutFolder(), size());
  for (const skin::MainCommandButton& command : skin::kMainCommandButtons) {
    const QString key = QString::fromLatin1(command.key);
    CPngButton* button = AddButton(key);
    skin::PlaceButton(*button, Layout(), kButtonInfo, key, skin::LooksOf(s, command.looks));
  }
  // Captions are applied only after every command button exists; a caption whose key the skin did
  // not place is skipped.
  for (const Caption& caption : kCaptions) {
    CPngButton* button = Button(QString::fromLatin1(caption.key));
    if (button == nullptr) continue;
    button->setText(QString::fromLatin1(caption.text));
    button->SetCaptionStyle(true, kCaptionPoints, QString::fromLatin1(skin::kDefaultCaptionFace),
                            kCaptionColour, skin::caption::kDefault);
  }
  // The main window keeps this one hidden.
  if (CPngButton* hidden = Button(QStringLiteral("FUNC_SWITCH"))) hidden->hide();
  // The lock indicators show their checked look while the lock is on.
  if (CPngButton* caps = Button(QStringLiteral("LOCK_CAPS"))) caps->SetChecked(true, true);
  // If the skin lacks one of these buttons, Button returns null, and Qt's connect then only warns
  // and makes no connection.
  connect(Button(QStringLiteral("CONTROL_CLOSE")), &QAbstractButton::clicked, this,
          &QDialog::reject);
  connect(Button(QStringLiteral("CONTROL_CANCEL")), &QAbstractButton::clicked, this,
          &QDialog::reject);
  connect(Button(QStringLiteral("CONTROL_OK")), &QAbstractButton::clicked, this, &QDialog::accept);
  connect(Button(QStringLiteral("CONTROL_MINIMIZE")), &QAbstractButton::clicked, this,
          &QWidget::showMinimized);
}

// All key and G buttons share one look set. Each key button's tooltip becomes the key's name, and
// G buttons are named FUNC_G1 upward with tooltips G1 upward.
void DemoWindow::PlaceKeyButtons() {
  const LookSet looks = skin::KeyButtonLooks(skin::LoadMainSurfaces(LayoutFolder(), size()));
  for (const keys::KeyButton& key_button : keys::kKeyButtons) {
    const QString key = keys::SkinKeyOf(key_button.code);
    CPngButton* button = AddButton(key);
    skin::PlaceButton(*button, Layout(), kButtonInfo, key, looks);
    button->SetTooltip(keys::KeyName(key_button.code), true);
  }
  for (int n = 1; n <= keys::kGButtonCount; ++n) {
    const QString key = QStringLiteral("FUNC_G%1").arg(n);
    CPngButton* button = AddButton(key);
    skin::PlaceButton(*button, Layout(), kButtonInfo, key, looks);
    button->SetTooltip(QStringLiteral("G%1").arg(n), true);
  }
}

void DemoWindow::PlaceArrows() {
  const skin::MainSurfaces& s = skin::LoadMainSurfaces(LayoutFolder(), size());
  // A key of the second section takes its looks from the arrow picture, also when the first
  // section already placed it as a command button.
  for (const QString& key : Layout().Keys(kButtonInfo2)) {
    // Reusing an existing button keeps one button per key when both layout sections name it.
    CPngButton* button = Button(key);
    if (button == nullptr) button = AddButton(key);
    skin::PlaceWithPictureOffset(*button, Layout(), kButtonInfo, key, kButtonInfo2, key, s.arrow);
  }
}

// Linear search; the first match wins, and null is returned when none matches.
CPngButton* DemoWindow::Button(const QString& key) const {
  for (CPngButton* button : buttons_) {
    if (button->objectName() == key) return button;
  }
  return nullptr;
}

// Disabled buttons are left out, even though they were placed.
QStringList DemoWindow::PlacedKeys() const {
  QStringList keys;
  for (const CPngButton* button : buttons_) {
    if (button->isEnabled()) keys.append(button->objectName());
  }
  return keys;
}

bool DemoWindow::MovePointerTo(const QString& key) {
  CPngButton* button = Button(key);
  if (button == nullptr) return false;
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  return true;
}

// The local and scene positions are both the button's centre. The synthetic enter gives the button
// its hover look without moving the real pointer.
bool DemoWindow::ForceHover(const QString& key) {
  CPngButton* button = Button(key);
  if (button == nullptr) return false;
  const QPointF inside(button->width() / 2.0, button->height() / 2.0);
  QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
  QCoreApplication::sendEvent(button, &enter);
  return true;
}

bool DemoWindow::ForcePressed(const QString& key) {
  CPngButton* button = Button(key);
  if (button == nullptr) return false;
  // setDown only shows the pressed look; no click is emitted.
  button->setDown(true);
  return true;
}

// grab paints the whole rectangle. With a mask, only the masked region is copied onto a
// transparent image, so pixels outside the outline end with alpha 0. painter.end() must come
// before shaped is assigned, while nothing is still painting on it.
QImage DemoWindow::Screenshot() {
  QImage image = grab().toImage().convertToFormat(QImage::Format_ARGB32);
  if (!mask().isEmpty()) {
    QImage shaped(image.size(), QImage::Format_ARGB32);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setClipRegion(mask());
    painter.drawImage(0, 0, image);
    painter.end();
    image = shaped;
  }
  return image;
}

}  // namespace tarvik::skin_demo
