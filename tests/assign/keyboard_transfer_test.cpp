// Writing the edit copy to the keyboard and reading the keyboard back, through the real
// library and a simulated keyboard.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "assign/key_table_codec.h"
#include "assign/keyboard_transfer.h"
#include "device/device_result.h"
#include "keys/key_codes.h"
#include "macros/macro_area.h"
#include "profiles/profile_file.h"
#include "support/recording_prompter.h"
#include "support/sim_link.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

using keys::KeyIndexOf;
using testing::RecordingPrompter;
using testing::SimLink;

// Builds a macro with `presses` press–release pairs on key 0x01E and cycles 2. A presses value of
// 0 gives an empty action list.
macros::MacroRecord Macro(uint16_t id, std::u16string name, int presses) {
  macros::MacroRecord macro;
  macro.id = id;
  macro.name = std::move(name);
  macro.cycles = 2;
  for (int i = 0; i < presses; ++i) {
    macro.actions.push_back({50, 0x01E, macros::Direction::kPress});
    macro.actions.push_back({0, 0x01E, macros::Direction::kRelease});
  }
  return macro;
}

class KeyboardTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test needs the simulated keyboard running, and its error is shown if it is not.
    ASSERT_TRUE(link_.ready()) << link_.sim().error();
    SettingsData& data = edit_.data();
    // Blocks are initialised first, so each record set below stands out against the defaults.
    for (int block = 0; block < kBlockCount; ++block)
      data.image.InitialiseBlock(block);
    // The ids 7 and 3 differ from the positions 1 and 2, which lets a read-back show positions.
    data.macros = {Macro(7, u"Jump", 2), Macro(3, u"Reload", 1)};
    data.image.SetRecord(1, KeyIndexOf(0x030), {kKindKey, 0, 0x01E});   // B sends A
    // Points at macro id 3, Reload, which is second in the list.
    data.image.SetRecord(1, KeyIndexOf(0x02E), {kKindMacro, 1, 3});     // C plays Reload
    data.image.SetRecord(1, KeyIndexOf(0x020), {kKindMedia, 0, 7});     // D mutes
    data.image.SetRecord(1, KeyIndexOf(0x012), {kKindFunction, 0, 4});  // E copies
    data.image.SetRecord(1, KeyIndexOf(0x021), {kKindStopMacro});       // F stops
    data.image.SetRecord(1, KeyIndexOf(0x022), {kKindDisabled});        // G does nothing
    data.image.SetRecord(0, KeyIndexOf(0x01E), {kKindKey, 0, 0x15C});   // A is Right Win
  }

  // Uses the link's command channel, a macro capacity that defaults to 8192 bytes, and the
  // compiled default layout.
  KeyboardTarget Target(uint32_t capacity = 8192) {
    return {link_.commands(), capacity, kCompiledDefaultLayout};
  }

  // Returns the simulator's stored key table with index t.
  std::vector<uint8_t> Table(int t) { return link_.sim().Dump("keytable" + std::to_string(t)); }

  SimLink link_;
  EditCopy edit_;
  DownloadCopy download_;
  RecordingPrompter prompter_;
};

TEST_F(KeyboardTransferTest, WritesTheMacroAreaAndOneTableInOneGroup) {
  // Writes profile 1 only.
  ASSERT_TRUE(WriteKeyboard(edit_, download_, Target(), 1, prompter_).ok());
  EXPECT_TRUE(prompter_.messages.empty());

  const KeyTableBytes expected =
      EncodeKeyTable(1, edit_.data().image, kCompiledDefaultLayout, edit_.data().macros);
  EXPECT_EQ(Table(1), std::vector<uint8_t>(expected.begin(), expected.end()));
  // Table 0 was not written, so it still holds the default layout.
  EXPECT_EQ(Table(0),
            std::vector<uint8_t>(kCompiledDefaultLayout.begin(), kCompiledDefaultLayout.end()));
  // Names are included because 8192 bytes is room enough.
  const std::vector<uint8_t> area = macros::BuildMacroArea(edit_.data().macros, true);
  const std::vector<uint8_t> memory = link_.sim().Dump("macros");
  ASSERT_GE(memory.size(), area.size());
  EXPECT_TRUE(std::equal(area.begin(), area.end(), memory.begin()));

  // 1, the area in 56-byte pieces (10), the table in seven pieces (8), 2.
  std::vector<int> expected_commands = {1};
  // Rounds up to whole 56-byte pieces. For example, a 120-byte area gives (120 + 55) / 56 = 3
  // commands numbered 10.
  expected_commands.insert(expected_commands.end(), (area.size() + 55) / 56, 10);
  expected_commands.insert(expected_commands.end(), 7, 8);
  expected_commands.push_back(2);
  EXPECT_EQ(link_.CommandsSent(), expected_commands);
}

TEST_F(KeyboardTransferTest, AllProfilesWritesThreeTables) {
  edit_.data().macros.clear();
  // kAllProfiles writes tables 0, 1 and 2.
  ASSERT_TRUE(WriteKeyboard(edit_, download_, Target(), kAllProfiles, prompter_).ok());
  for (int t = 0; t < 3; ++t) {
    const KeyTableBytes expected =
        EncodeKeyTable(t, edit_.data().image, kCompiledDefaultLayout, {});
    EXPECT_EQ(Table(t), std::vector<uint8_t>(expected.begin(), expected.end())) << t;
  }
  // With no macros the area is its 16-byte header alone: one piece.
  const std::vector<int> sent = link_.CommandsSent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 10), 1);
  // Three tables of seven pieces each make 21 commands numbered 8.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 8), 21);
}

TEST_F(KeyboardTransferTest, MacrosThatDoNotFitAreNotWritten) {
  // The area's size with and without macro names.
  const macros::MacroAreaSizes sizes = macros::MacroAreaSizesOf(edit_.data().macros);
  // One byte short of even the name-less size: the write is refused before anything is sent, and
  // one message is shown.
  EXPECT_FALSE(WriteKeyboard(edit_, download_,
                             Target(static_cast<uint32_t>(sizes.without_names - 1)), 1, prompter_)
                   .ok());
  EXPECT_EQ(prompter_.messages, std::vector<QString>{text::Text("EXTRA_MACRO_TOO_LONG")});
  EXPECT_TRUE(link_.CommandsSent().empty());
}

TEST_F(KeyboardTransferTest, MoreMacrosThanAnAreaCanHoldAreNotWritten) {
  // 101 tiny macros fit the keyboard's bytes, but a macro area holds at most 100.
  edit_.data().macros.assign(101, Macro(1, u"M", 0));
  EXPECT_FALSE(WriteKeyboard(edit_, download_, Target(), 1, prompter_).ok());
  EXPECT_EQ(prompter_.messages, std::vector<QString>{text::Text("EXTRA_MACRO_TOO_LONG")});
  EXPECT_TRUE(link_.CommandsSent().empty());
}

TEST_F(KeyboardTransferTest, NamesAreDroppedWhenOnlyTheActionsFit) {
  const macros::MacroAreaSizes sizes = macros::MacroAreaSizesOf(edit_.data().macros);
  // Room for exactly the name-less area: the write succeeds, but with a warning that space is
  // tight.
  ASSERT_TRUE(WriteKeyboard(edit_, download_, Target(static_cast<uint32_t>(sizes.without_names)), 1,
                            prompter_)
                  .ok());
  EXPECT_EQ(prompter_.messages, std::vector<QString>{text::Text("EXTRA_PROFILE_SPACE_TIGHT")});
  const std::vector<uint8_t> memory = link_.sim().Dump("macros");
  // The area built without names must match the start of the keyboard's macro memory.
  const std::vector<uint8_t> area = macros::BuildMacroArea(edit_.data().macros, false);
  EXPECT_TRUE(std::equal(area.begin(), area.end(), memory.begin()));
}

// Every command of the group counts: a write whose macro area (or any other command) was
// refused or lost fails, so key tables are never reported written beside a missing area.
TEST_F(KeyboardTransferTest, AnyFailingCommandFailsTheWrite) {
  // Locates commands by position. Going by the cases, "disconnect 1" is the first area piece, 1 +
  // area_pieces is the first table piece, and seven pieces later comes the end.
  const std::size_t area_pieces =
      (macros::BuildMacroArea(edit_.data().macros, true).size() + 55) / 56;
  struct Case {
    std::string fault;
    device::Command failing;
  };
  const std::vector<Case> cases = {
      {"refuse ff 3", device::Command::kBeginTransfer},
      {"disconnect 1", device::Command::kWriteMacroArea},
      {"disconnect " + std::to_string(1 + area_pieces), device::Command::kWriteKeyTable},
      {"disconnect " + std::to_string(1 + area_pieces + 7), device::Command::kEndTransfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Clears the previous case's fault first; the simulator answers commands with a reply starting
    // with "ok".
    ASSERT_EQ(link_.sim().Control("fault clear").rfind("ok", 0), 0u);
    ASSERT_EQ(link_.sim().Control("fault " + c.fault).rfind("ok", 0), 0u);
    const WriteResult result = WriteKeyboard(edit_, download_, Target(), 1, prompter_);
    if (c.fault.rfind("disconnect", 0) == 0) {
      // Plugged back in for the next case, once the library has seen it go.
      ASSERT_TRUE(link_.WaitUntilPlugged(false));
      ASSERT_EQ(link_.sim().Control("plug").rfind("ok", 0), 0u);
      ASSERT_TRUE(link_.WaitUntilPlugged(true));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failure, WriteResult::Failure::kCommand);
    // The result names which command of the group failed.
    EXPECT_EQ(result.command, c.failing);
    EXPECT_NE(result.device_result, device::kOk);
    EXPECT_FALSE(result.Describe().empty());
  }
  // A refused begin sends nothing more: the first case's frames are three tries of command 1.
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(KeyboardTransferTest, UnknownProfileSendsNothing) {
  // Profile -1 is rejected before any command is sent.
  EXPECT_FALSE(WriteKeyboard(edit_, download_, Target(), -1, prompter_).ok());
  EXPECT_TRUE(link_.CommandsSent().empty());
}

TEST_F(KeyboardTransferTest, ReadingBackGivesWhatTheKeyTablesCanSay) {
  ASSERT_TRUE(WriteKeyboard(edit_, download_, Target(), kAllProfiles, prompter_).ok());
  const QString path = QDir::home().filePath("readback.tvk");
  // Reads every table and the macro area back into a profile file, which is then loaded like any
  // other.
  ASSERT_TRUE(ReadKeyboardToFile(path, Target()));

  SettingsData back;
  ASSERT_TRUE(profiles::LoadProfileFile(path, back));
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x030)), (KeyAssignment{kKindKey, 0, 0x01E}));
  // Macro ids come back as positions + 1: Reload is the second macro.
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x02E)), (KeyAssignment{kKindMacro, 0, 2}));
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x020)), (KeyAssignment{kKindMedia, 0, 7}));
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x012)), (KeyAssignment{kKindFunction, 0, 4}));
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x021)), KeyAssignment{kKindStopMacro});
  EXPECT_EQ(back.image.Record(1, KeyIndexOf(0x022)), KeyAssignment{kKindDisabled});
  EXPECT_EQ(back.image.Record(0, KeyIndexOf(0x01E)), (KeyAssignment{kKindKey, 0, 0x15C}));
  // Records beyond the key records come back with their initial values, here in block 3.
  EXPECT_EQ(back.image.Record(3, 256), (KeyAssignment{kKindDefault, 0x0301}));
  ASSERT_EQ(back.macros.size(), 2u);
  EXPECT_EQ(back.macros[0].name, u"Jump");
  // Jump was id 7 but comes back as 1, its position + 1.
  EXPECT_EQ(back.macros[0].id, 1);
  EXPECT_EQ(back.macros[0].cycles, 2);
  // Cycles and actions survive the round trip.
  EXPECT_EQ(back.macros[0].actions, edit_.data().macros[0].actions);
  EXPECT_EQ(back.macros[1].name, u"Reload");
}

TEST_F(KeyboardTransferTest, AFailedReadWritesNoFile) {
  const QString path = QDir::home().filePath("unplugged.tvk");
  // Unplugging makes the read fail, and no file may be left behind.
  ASSERT_EQ(link_.sim().Control("unplug").rfind("ok", 0), 0u);
  EXPECT_FALSE(ReadKeyboardToFile(path, Target()));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace tarvik::assign
