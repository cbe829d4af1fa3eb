#include "demo_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>

#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "skin/placement.h"
#include "skin/skin_picture.h"

namespace tarvik::skin_demo {
namespace {

using skin::CPngButton;
using skin::LookSet;

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
constexpr char16_t kButtonInfo2[] = u"BUTTONINFO2";
constexpr int kMainTemplate = 102;

// The main window's surfaces, made at its first start and kept for the run.
struct Surfaces {
  QPixmap normal, over, down, disabled, arrow;
};

Surfaces& MainSurfaces(const QString& folder, QSize client) {
  static skin::SurfaceStore store;
  static Surfaces surfaces;
  auto get = [&](const char* name) { return store.Surface(folder + u'/' + name, client); };
  surfaces = {get("main_normal.jpg"), get("main_over.jpg"), get("main_down.jpg"),
              get("main_disable.jpg"), get("Arrow.jpg")};
  return surfaces;
}

// Looks as the main window's table gives them: N, O, D and X name the surfaces, in the order
// normal, over, down, disabled, checked.
LookSet Looks(const Surfaces& s, const char pattern[6]) {
  auto pick = [&](char c) -> QPixmap {
    switch (c) {
      case 'O':
        return s.over;
      case 'D':
        return s.down;
      case 'X':
        return s.disabled;
      default:
        return s.normal;
    }
  };
  return {pick(pattern[0]), pick(pattern[1]), pick(pattern[2]), pick(pattern[3]), pick(pattern[4])};
}

struct CommandKey {
  const char* key;
  const char* looks;
};

constexpr CommandKey kCommandKeys[] = {
    {"KORVEN_LINK", "NOXNN"},    {"FUNC_PROFILES", "NODNN"},    {"FUNC_MACRO", "NODNN"},
    {"CONTROL_OK", "NODNN"},     {"CONTROL_CANCEL", "NODNN"},   {"CONTROL_HELP", "NODNN"},
    {"CONTROL_CLOSE", "NODNN"},  {"CONTROL_MINIMIZE", "NODNN"}, {"CONTROL_MENU", "NODNN"},
    {"CONTROL2_APPLY", "NODXN"}, {"LOCK_CAPS", "NNNNO"},        {"LOCK_NUM", "NNNNO"},
    {"LOCK_SCROLL", "NNNNO"},    {"LOCK_AB", "NNNNO"},          {"FLIP_0", "NNNNX"},
    {"FLIP_1", "NODNX"},         {"FLIP_2", "NODNX"},           {"KORVEN_VER", "NNNNN"},
    {"FUNC_PROFILE1", "NODNX"},  {"FUNC_PROFILE2", "NODNX"},    {"FUNC_PROFILE3", "NODNX"},
    {"FUNC_DEFAULT", "NODNX"},   {"FUNC_SWITCH", "NODNX"},      {"FUNC_REPORT1", "NODNX"},
    {"FUNC_REPORT2", "NODNX"},   {"FUNC_REPORT3", "NODNX"},     {"FUNC_REPORT4", "NODNX"},
    {"KEY_FN", "NODNX"},
};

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

DemoWindow::DemoWindow(const QString& skins_folder)
    : CBaseDialog(kMainTemplate, nullptr, skins_folder + QStringLiteral("/Main.ini"),
                  skins_folder) {
  setWindowTitle(QStringLiteral("Tarvik skin demo"));
}

bool DemoWindow::OnInitDialog() {
  if (!CBaseDialog::OnInitDialog()) return false;
  if (buttons_.empty()) {
    PlaceCommandButtons();
    PlaceKeyButtons();
    PlaceArrows();
  }
  return true;
}

CPngButton* DemoWindow::AddButton(const QString& key) {
  auto* button = new CPngButton(this);
  button->SetTooltip(key, true);
  buttons_.push_back(button);
  return button;
}

void DemoWindow::PlaceCommandButtons() {
  const Surfaces& s = MainSurfaces(LayoutFolder(), size());
  for (const CommandKey& command : kCommandKeys) {
    const QString key = QString::fromLatin1(command.key);
    CPngButton* button = AddButton(key);
    skin::PlaceButton(*button, Layout(), kButtonInfo, key, Looks(s, command.looks));
  }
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
  connect(Button(QStringLiteral("CONTROL_CLOSE")), &QAbstractButton::clicked, this,
          &QDialog::reject);
  connect(Button(QStringLiteral("CONTROL_CANCEL")), &QAbstractButton::clicked, this,
          &QDialog::reject);
  connect(Button(QStringLiteral("CONTROL_OK")), &QAbstractButton::clicked, this, &QDialog::accept);
  connect(Button(QStringLiteral("CONTROL_MINIMIZE")), &QAbstractButton::clicked, this,
          &QWidget::showMinimized);
}

void DemoWindow::PlaceKeyButtons() {
  const Surfaces& s = MainSurfaces(LayoutFolder(), size());
  const LookSet looks = Looks(s, "NODXN");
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
  const Surfaces& s = MainSurfaces(LayoutFolder(), size());
  // A key of the second section takes its looks from the arrow picture, also when the first
  // section already placed it as a command button.
  for (const QString& key : Layout().Keys(kButtonInfo2)) {
    CPngButton* button = Button(key);
    if (button == nullptr) button = AddButton(key);
    skin::PlaceWithPictureOffset(*button, Layout(), kButtonInfo, key, kButtonInfo2, key, s.arrow);
  }
}

CPngButton* DemoWindow::Button(const QString& key) const {
  for (CPngButton* button : buttons_) {
    if (button->objectName() == key) return button;
  }
  return nullptr;
}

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
  button->setDown(true);
  return true;
}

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
