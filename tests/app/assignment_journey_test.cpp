// A person at the real tarvik, on a private X display: clicks and keys through xdotool, the
// keyboard's memory read back from the simulated keyboard afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "assign/default_layout.h"
#include "assign/key_table_codec.h"
#include "assign/settings_image.h"
#include "desktop_session.h"
#include "keys/key_codes.h"
#include "macros/macro_area.h"
#include "platform/ini_document.h"
#include "profiles/profile_file.h"
#include "skin/rect_record.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

namespace tarvik::testing {
namespace {

constexpr char kCaption[] = "Gaming Keyboard Settings";
constexpr int kRecordG1 = 256;

class AssignmentJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    const QString skins = QString::fromStdString(BinaryFolder()) + QStringLiteral("/Skins/");
    main_layout_ = platform::IniDocument::Load(skins + QStringLiteral("Main.ini"));
    dialog_layout_ = platform::IniDocument::Load(skins + QStringLiteral("Composite.ini"));
  }

  static bool WaitUntil(const std::function<bool()>& condition) {
    return testing::WaitUntil(condition, std::chrono::seconds(30), kDesktopLook);
  }

  // The program's windows with its caption: the main window first shown, then the dialog.
  std::vector<WindowPlace> Captioned() const {
    std::vector<WindowPlace> windows;
    for (const WindowPlace& w : desktop_->VisibleWindowPlaces(program_.pid())) {
      if (w.name.find(kCaption) != std::string::npos) windows.push_back(w);
    }
    return windows;
  }
  std::optional<WindowPlace> Dialog() const {
    for (const WindowPlace& w : Captioned()) {
      if (w.width != main_.width || w.height != main_.height) return w;
    }
    return std::nullopt;
  }

  // Clicks the middle of a control, by its skin key, in a window placed at `window`.
  void ClickControl(const WindowPlace& window, const platform::IniDocument& layout,
                    const char* skin_key) {
    const QRect r =
        skin::ReadRectRecord(layout, u"BUTTONINFO", QString::fromLatin1(skin_key)).Rect();
    ASSERT_TRUE(desktop_->Click(window.x + r.center().x(), window.y + r.center().y())) << skin_key;
  }
  void ClickMain(const char* skin_key) { ClickControl(main_, main_layout_, skin_key); }
  void ClickDialog(const char* skin_key) {
    const std::optional<WindowPlace> dialog = Dialog();
    ASSERT_TRUE(dialog.has_value()) << "no dialog for " << skin_key;
    ClickControl(*dialog, dialog_layout_, skin_key);
  }

  // The keyboard's profile 0 as its key table gives it back.
  assign::SettingsImage KeyboardProfile0() const {
    assign::KeyTableBytes table{};
    assign::DefaultLayoutBytes layout{};
    const std::vector<unsigned char> table_bytes = sim_.Dump("keytable0");
    const std::vector<unsigned char> layout_bytes = sim_.Dump("layout");
    std::copy_n(table_bytes.begin(), std::min(table_bytes.size(), table.size()), table.begin());
    std::copy_n(layout_bytes.begin(), std::min(layout_bytes.size(), layout.size()), layout.begin());
    assign::SettingsImage image;
    assign::DecodeKeyTable(table, layout, 0, image);
    return image;
  }

  SimProcess sim_;
  std::optional<DesktopSession> desktop_;
  ChildProcess program_;
  WindowPlace main_;
  platform::IniDocument main_layout_;
  platform::IniDocument dialog_layout_;
};

TEST_F(AssignmentJourneyTest, RemapAKeyThenRecordAMacroForG1) {
  desktop_.emplace(/*with_tray=*/true);
  if (!desktop_->ready()) {
    if (!desktop_->missing_tool().empty()) GTEST_SKIP() << desktop_->error();
    FAIL() << desktop_->error();
  }
  program_ = ChildProcess({BinaryFolder() + "/tarvik"});
  ASSERT_TRUE(WaitUntil([this] { return !Captioned().empty(); })) << "the window opens";
  main_ = Captioned().front();

  // Key A sends B.
  ClickMain("KEY_01E");
  ASSERT_TRUE(WaitUntil([this] { return Dialog().has_value(); }));
  ASSERT_TRUE(desktop_->TypeKeys("b"));
  ClickDialog("CONTROL_OK");
  ASSERT_TRUE(WaitUntil([this] { return !Dialog().has_value(); }));
  ClickMain("CONTROL2_APPLY");
  ASSERT_TRUE(WaitUntil([this] {
    return KeyboardProfile0().Record(0, keys::KeyIndexOf(0x01E)).kind == assign::kKindKey;
  }));
  EXPECT_EQ(KeyboardProfile0().Record(0, keys::KeyIndexOf(0x01E)).value, 0x030);

  // G1 plays a macro recorded from real key presses: A and B typed, fixed 50 ms delays.
  ClickMain("FUNC_G1");
  ASSERT_TRUE(WaitUntil([this] { return Dialog().has_value(); }));
  ClickDialog("CONTROL_MACRO");
  ClickDialog("FUNC_MACRO_ADD");
  ClickDialog("FUNC_MACRO_RECORD");
  ASSERT_TRUE(desktop_->TypeKeys("a b"));
  ClickDialog("FUNC_MACRO_RECORD");
  ClickDialog("CONTROL_OK");
  ASSERT_TRUE(WaitUntil([this] { return !Dialog().has_value(); }));
  ClickMain("CONTROL2_APPLY");
  ASSERT_TRUE(WaitUntil([this] { return !macros::DecodeMacroArea(sim_.Dump("macros")).empty(); }));
  const macros::MacroList list = macros::DecodeMacroArea(sim_.Dump("macros"));
  ASSERT_EQ(list.size(), 1u);
  using macros::Direction;
  const std::vector<macros::MacroAction> typed = {{50, 0x01E, Direction::kPress},
                                                  {50, 0x01E, Direction::kRelease},
                                                  {50, 0x030, Direction::kPress},
                                                  {0, 0x030, Direction::kRelease}};
  EXPECT_EQ(list.front().actions, typed);
  // Key A still sends B: the macro's Apply wrote the whole profile again.
  EXPECT_EQ(KeyboardProfile0().Record(0, keys::KeyIndexOf(0x01E)).value, 0x030);
  // The keyboard's key table has no slot for the G keys: G1's assignment is kept in the
  // working file, saved by the same Apply.
  assign::SettingsData saved;
  ASSERT_TRUE(profiles::LoadProfileFile(
      QDir::home().filePath(QStringLiteral("Documents/Tarvik_Q7M/$Profile0")), saved));
  EXPECT_EQ(saved.image.Record(0, kRecordG1).kind, assign::kKindMacro);
  EXPECT_EQ(saved.image.Record(0, kRecordG1).value, list.front().id);
}

}  // namespace
}  // namespace tarvik::testing
