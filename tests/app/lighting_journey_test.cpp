// A person at the real tarvik, on a private X display: lighting mode switched on, the user
// effect chosen and three keys painted with clicks, read back from the simulated keyboard.
#include <gtest/gtest.h>

#include <QDir>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "desktop_session.h"
#include "keys/key_codes.h"
#include "keys/keyboard_picture.h"
#include "lighting/colour.h"
#include "lighting/colour_slots.h"
#include "lighting/user_colour_files.h"
#include "platform/ini_document.h"
#include "skin/rect_record.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

namespace tarvik::testing {
namespace {

constexpr char kCaption[] = "Gaming Keyboard Settings";

bool WaitForDesktop(const std::function<bool()>& condition) {
  return WaitUntil(condition, std::chrono::seconds(30), kDesktopLook);
}

// The colour slot of a key button, by its key code.
int SlotOfCode(keys::KeyCode code) {
  for (const keys::KeyButton& button : keys::kKeyButtons) {
    if (button.code == code) {
      return lighting::SlotOfKey(lighting::PaintableKeyOfControl(button.control_id));
    }
  }
  return -1;
}

// The colour of a slot in profile 0's map as the keyboard holds it.
std::optional<lighting::Colour> KeyboardColour(const SimProcess& sim, int slot) {
  const std::vector<unsigned char> colours = sim.Dump("colours");
  const std::size_t at = static_cast<std::size_t>(slot) * 3;
  if (colours.size() < at + 3) return std::nullopt;
  return lighting::MakeColour(colours[at], colours[at + 1], colours[at + 2]);
}

TEST(LightingJourneyTest, PaintThreeKeysInTheUserEffect) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  sim.ExportEnvironment();
  DesktopSession desktop(/*with_tray=*/true);
  if (!desktop.ready()) {
    if (!desktop.missing_tool().empty()) GTEST_SKIP() << desktop.error();
    FAIL() << desktop.error();
  }
  const platform::IniDocument layout = platform::IniDocument::Load(
      QString::fromStdString(BinaryFolder()) + QStringLiteral("/Skins/Main.ini"));
  ChildProcess program({BinaryFolder() + "/tarvik"});
  std::optional<WindowPlace> main;
  ASSERT_TRUE(WaitForDesktop([&] {
    for (const WindowPlace& w : desktop.VisibleWindowPlaces(program.pid())) {
      if (w.name.find(kCaption) != std::string::npos) main = w;
    }
    return main.has_value();
  })) << "the window opens";
  const auto click = [&](const QString& skin_key) {
    const QRect r = skin::ReadRectRecord(layout, u"BUTTONINFO", skin_key).Rect();
    return desktop.Click(main->x + r.center().x(), main->y + r.center().y());
  };
  const QString data_folder = QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M"));

  ASSERT_TRUE(click(QStringLiteral("CONTROL_DengStaPic")));
  ASSERT_TRUE(WaitForDesktop(
      [&] { return lighting::ReadSettingsFlag(data_folder, lighting::kLightingModeKey); }));
  // The user effect is the last in the chooser's list.
  ASSERT_TRUE(click(QStringLiteral("CONTROL_XGcombox")));
  ASSERT_TRUE(desktop.TypeKeys("End Return"));
  ASSERT_TRUE(WaitForDesktop(
      [&] { return !sim.Dump("lighting").empty() && sim.Dump("lighting")[0] == 20; }));
  ASSERT_TRUE(click(QStringLiteral("CONTROL_USERgjStaPic1")));  // paint with the paint colour

  const platform::IniDocument file =
      platform::IniDocument::Load(lighting::UserColourFilePath(data_folder, 0));
  const lighting::Colour paint =
      lighting::SettingsOf(file, lighting::CurrentUserModeOf(file)).paint;
  const std::array<keys::KeyCode, 3> painted = {0x01E, 0x030, 0x02E};  // A, B, C
  for (const keys::KeyCode code : painted) {
    const int slot = SlotOfCode(code);
    // Painted before, the key would tell nothing: it starts in another colour.
    ASSERT_NE(KeyboardColour(sim, slot), paint);
    ASSERT_TRUE(click(keys::SkinKeyOf(code)));
    EXPECT_TRUE(WaitForDesktop([&] { return KeyboardColour(sim, slot) == paint; }))
        << keys::SkinKeyOf(code).toStdString();
  }
  const platform::IniDocument saved =
      platform::IniDocument::Load(lighting::UserColourFilePath(data_folder, 0));
  for (const keys::KeyCode code : painted) {
    const int slot = SlotOfCode(code);
    EXPECT_EQ(lighting::KeyColourOf(saved, lighting::CurrentUserModeOf(saved), slot),
              (lighting::KeyColour{paint, false}));
  }
}

}  // namespace
}  // namespace tarvik::testing
