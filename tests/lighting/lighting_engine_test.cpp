// The lighting blocks against a simulated keyboard: what each operation sends, frame by frame,
// and what the keyboard's lighting area holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/device_result.h"
#include "lighting_fixture.h"

namespace tarvik::lighting::testing {
namespace {

using namespace Qt::StringLiterals;

// A block whose every byte tells where it came from: profile p, offset i -> p * 50 + i, with
// the fields the working values read set on purpose.
LightingBlock MarkedBlock(int p) {
  LightingBlock block{};
  for (std::size_t i = 0; i < kBlockSize; ++i)
    block[i] = static_cast<uint8_t>(p * 50 + static_cast<int>(i));
  // Overriding these bytes keeps the read-back values meaningful: for profile 2, effect 4,
  // brightness 3, report-rate byte 255 and third-random byte 7.
  block[kEffectByte] = static_cast<uint8_t>(p + 2);
  block[kBrightnessByte] = static_cast<uint8_t>(p + 1);
  block[kRandomByte] = 0;
  block[kReportRateByte] = 255;
  block[kTriggerModeByte] = 1;
  block[kSecondRandomByte] = 0;
  block[kThirdRandomByte] = 7;
  return block;
}

LightingBlock BlockAt(const std::vector<uint8_t>& area, int p) {
  LightingBlock block{};
  // Profile p's block starts p × kBlockSize bytes into the area dump.
  std::copy_n(area.begin() + p * static_cast<int>(kBlockSize), kBlockSize, block.begin());
  return block;
}

class LightingBlocksTest : public LightingTest {
 protected:
  // A distinct marked block per profile lets a test tell which copy ended up where.
  void StoreMarkedBlocks() {
    for (int p = 0; p < kProfiles; ++p)
      StoreBlock(p, MarkedBlock(p));
  }
  // The keyboard's factory blocks are in place; profile 1 is current and read.
  void ReadProfileOne() {
    engine().SetCurrentProfile(1);
    ASSERT_EQ(engine().ReadLightingState(), device::kOk);
    // Drops the read's frames so the test sees only what its own operation sends.
    NewFrames();
  }
};

TEST_F(LightingBlocksTest, ReadTakesThreeBlocksInOneGroupAndWorksOnTheCurrentProfile) {
  StoreMarkedBlocks();
  engine().SetCurrentProfile(2);
  ASSERT_EQ(engine().ReadLightingState(), device::kOk);

  // One group: command 3 reads the configuration block, command 1 opens, three 56-byte reads at 0,
  // 42 and 84 fetch the blocks, and command 2 closes.
  EXPECT_EQ(Shapes(NewFrames()), (std::vector<SentFrame>{Cmd(3, 44), Cmd(1), Cmd(5, 56, 0),
                                                         Cmd(5, 56, 42), Cmd(5, 56, 84), Cmd(2)}));
  for (int p = 0; p < kProfiles; ++p)
    EXPECT_EQ(engine().blocks()[p], MarkedBlock(p)) << "profile " << p;

  // Working values come from profile 2's marked block: speed 102 is byte 2 (2 × 50 + 2), the
  // colour is bytes 5 to 7 and the second colour bytes 25 to 27.
  const WorkingValues& w = engine().working();
  EXPECT_EQ(w.effect, 4);
  EXPECT_EQ(w.brightness, 3);
  EXPECT_EQ(w.speed, 102);
  EXPECT_EQ(w.colour, MakeColour(105, 106, 107));
  EXPECT_FALSE(w.random_colour);
  EXPECT_EQ(w.report_rate, 3);  // 255 is the fourth choice
  EXPECT_EQ(w.trigger_mode, 1);
  EXPECT_EQ(w.second_colour, MakeColour(125, 126, 127));
  EXPECT_FALSE(w.second_random);
  EXPECT_TRUE(w.third_random);
  EXPECT_EQ(panel_.shown, w);

  // The simulated keyboard's list has empty slots between effects: the chooser has no gaps.
  std::vector<int> listed;
  for (const EffectItem& item : panel_.effects)
    listed.push_back(item.effect);
  EXPECT_EQ(listed,
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}));
  // Effect 20 sits at index 18 because 19 is missing; an unlisted effect, and 0, give -1.
  EXPECT_EQ(engine().ChooserIndexOfEffect(6), 5);
  EXPECT_EQ(engine().ChooserIndexOfEffect(20), 18);
  EXPECT_EQ(engine().ChooserIndexOfEffect(19), -1);
  EXPECT_EQ(engine().ChooserIndexOfEffect(0), -1);
}

TEST_F(LightingBlocksTest, LightingModeFlagIsReadFromTheSettingsFile) {
  // A value read as 1, even with trailing text, turns the mode on; section and key match in any
  // case and spaces around = are allowed, while an empty file, 2 or x leave it off.
  for (const auto& [text, on] :
       std::vector<std::pair<QByteArray, bool>>{{"", false},
                                                {"[KEYCOLOR]\nDengCheck=1\n", true},
                                                {"[KEYCOLOR]\nDengCheck=2\n", false},
                                                {"[keycolor]\ndengcheck = 1junk\n", true},
                                                {"[KEYCOLOR]\nDengCheck=x\n", false}}) {
    PutFile(SettingsFilePath(data_.path()), text);
    ASSERT_EQ(engine().ReadLightingState(), device::kOk);
    EXPECT_EQ(engine().working().lighting_mode, on) << text.toStdString();
  }
  QFile::remove(SettingsFilePath(data_.path()));
  // With no settings file, setting the mode writes a new file holding only that section and key.
  ASSERT_TRUE(engine().SetLightingMode(true));
  EXPECT_TRUE(engine().working().lighting_mode);
  EXPECT_EQ(FileBytes(SettingsFilePath(data_.path())), "[KEYCOLOR]\nDengCheck=1\n");
}

// A command 5 that fails leaves the one receive buffer as it was: zeros before the first read,
// then whatever the read before it brought. The other reads still go out.
TEST_F(LightingBlocksTest, FailedBlockReadsAreReportedAndLeaveTheReceiveBufferAsItWas) {
  StoreMarkedBlocks();
  const LightingBlock zeros{};
  struct Case {
    std::vector<int> failing;  // addresses of the reads that fail
    std::array<LightingBlock, 3> expected;
  };
  // A refused read keeps the buffer from the read before it: failing 42 repeats profile 0's block
  // for profile 1, failing 42 and 84 repeats it twice, and failing 0 leaves zeros.
  const std::vector<Case> cases = {
      {{0}, {zeros, MarkedBlock(1), MarkedBlock(2)}},
      {{42}, {MarkedBlock(0), MarkedBlock(0), MarkedBlock(2)}},
      {{42, 84}, {MarkedBlock(0), MarkedBlock(0), MarkedBlock(0)}},
      {{0, 42, 84}, {zeros, zeros, zeros}},
  };
  for (const Case& c : cases) {
    // Refused frames never reach the simulator, so they are missing from the trace; the address is
    // bytes 5 and 6, low byte first.
    filter_->refuse = [&c](std::span<const uint8_t> frame) {
      const int address = frame[5] | frame[6] << 8;
      return frame[3] == 5 &&
             std::find(c.failing.begin(), c.failing.end(), address) != c.failing.end();
    };
    engine().SetCurrentProfile(1);
    // The copies follow the buffer rule, and the failure is reported: a block that could not
    // be read is never shown as the keyboard's.
    EXPECT_EQ(engine().ReadLightingState(), device::kSendRefused);
    EXPECT_EQ(engine().blocks(), c.expected) << "first failing read at " << c.failing[0];
    // Profile 1 is current, so the effect comes from the second expected copy.
    EXPECT_EQ(engine().working().effect, c.expected[1][kEffectByte]);

    // The expected trace is the full read sequence minus exactly the refused reads.
    std::vector<SentFrame> expected = {Cmd(3, 44), Cmd(1)};
    for (const int address : {0, 42, 84}) {
      if (std::find(c.failing.begin(), c.failing.end(), address) == c.failing.end())
        expected.push_back(Cmd(5, 56, address));
    }
    expected.push_back(Cmd(2));
    EXPECT_EQ(Shapes(NewFrames()), expected);
  }
}

TEST_F(LightingBlocksTest, UnreadableConfigurationBlockEmptiesTheChooserAndKeepsTheRest) {
  StoreMarkedBlocks();
  engine().SetCurrentProfile(1);
  ASSERT_EQ(engine().ReadLightingState(), device::kOk);
  const auto blocks = engine().blocks();
  const WorkingValues working = engine().working();
  NewFrames();

  // Refusing command 3 stops the read at its first frame, so nothing at all is sent.
  filter_->refuse = [](std::span<const uint8_t> frame) { return frame[3] == 3; };
  EXPECT_EQ(engine().ReadLightingState(), device::kSendRefused);
  EXPECT_TRUE(NewFrames().empty());
  // The chooser and effect list are emptied while blocks and working values keep the earlier read,
  // and no effect can then be selected.
  EXPECT_TRUE(panel_.effects.empty());
  EXPECT_TRUE(engine().chooser().empty());
  EXPECT_EQ(engine().effect_list(), EffectList{});
  EXPECT_EQ(engine().blocks(), blocks);
  EXPECT_EQ(engine().working(), working);
  EXPECT_EQ(engine().SelectEffect(0), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
}

TEST_F(LightingBlocksTest, AttachVariantSendsTheUserColourMapBeforeTheReads) {
  engine().SetCurrentProfile(2);
  // On attach, with effect 20 listed, the user colours of profile 2 go out before the block reads.
  ASSERT_EQ(engine().ReadLightingStateOnAttach(), device::kOk);
  std::vector<SentFrame> frames = NewFrames();
  ASSERT_EQ(frames.size(), 15u);
  EXPECT_EQ(Shapes({frames[0], frames[1], frames[2]}),
            (std::vector<SentFrame>{Cmd(3, 44), Cmd(1), Cmd(1)}));
  // Seven command-17 writes of 54 bytes each, starting at 2 × 512 = 1024 for profile 2 and
  // stepping by 54.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(frames[3 + i].command, 17);
    EXPECT_EQ(frames[3 + i].address, 2 * 512 + i * 54);
    EXPECT_EQ(frames[3 + i].length, 54);
  }
  EXPECT_EQ(
      Shapes({frames.begin() + 10, frames.end()}),
      (std::vector<SentFrame>{Cmd(2), Cmd(5, 56, 0), Cmd(5, 56, 42), Cmd(5, 56, 84), Cmd(2)}));
  // With no user colour file, the first mode name shown is 0.
  EXPECT_EQ(panel_.mode_names[0], u"0");

  // Without the user effect in the list, the attach variant is the plain read.
  StoreEffectList({1, 0, 4, 6});
  ASSERT_EQ(engine().ReadLightingStateOnAttach(), device::kOk);
  EXPECT_EQ(Shapes(NewFrames()), (std::vector<SentFrame>{Cmd(3, 44), Cmd(1), Cmd(5, 56, 0),
                                                         Cmd(5, 56, 42), Cmd(5, 56, 84), Cmd(2)}));
}

// Each write of one setting, on profile 1 (block at 42) over the keyboard's factory block:
// effect 1, brightness 4, speed 1, direction 0, random byte 255, colour 255,0,0.
TEST_F(LightingBlocksTest, EachSettingWritesItsBytesInOneGroup) {
  struct Case {
    const char* name;
    std::function<int(LightingEngine&)> operation;
    std::vector<SentFrame> writes;  // between command 1 and command 2; none: nothing at all
  };
  // Selects by chooser index, looked up from the effect number.
  const auto select = [](int effect) {
    return [effect](LightingEngine& e) { return e.SelectEffect(e.ChooserIndexOfEffect(effect)); };
  };
  // Effects 1 and 15 also set the random byte to 1. Unchanged brightness or speed sends nothing,
  // not even the group brackets, yet direction 0 is written though the factory block holds 0.
  // Speed slider s is stored as 4 − s: slider 1 gives 3, slider 0 gives 4, slider 3 gives the
  // factory value 1.
  const std::vector<Case> cases = {
      {"effect 1: effect, then random byte", select(1), {Write6(42, {1}), Write6(46, {1})}},
      {"effect 15: effect, then random byte", select(15), {Write6(42, {15}), Write6(46, {1})}},
      {"effect 6: effect only", select(6), {Write6(42, {6})}},
      {"effect 16: effect only", select(16), {Write6(42, {16})}},
      {"effect 17: effect only", select(17), {Write6(42, {17})}},
      {"effect 20: effect only", select(20), {Write6(42, {20})}},
      {"brightness unchanged", [](LightingEngine& e) { return e.SetBrightness(4); }, {}},
      {"brightness 2", [](LightingEngine& e) { return e.SetBrightness(2); }, {Write6(43, {2})}},
      {"speed slider 3 is the stored 1", [](LightingEngine& e) { return e.SetSpeed(3); }, {}},
      {"speed slider 1", [](LightingEngine& e) { return e.SetSpeed(1); }, {Write6(44, {3})}},
      {"speed slider 0", [](LightingEngine& e) { return e.SetSpeed(0); }, {Write6(44, {4})}},
      {"direction left",
       [](LightingEngine& e) { return e.SetDirection(255); },
       {Write6(45, {255})}},
      {"direction right, as stored",
       [](LightingEngine& e) { return e.SetDirection(0); },
       {Write6(45, {0})}},
      {"colour: random byte 0 first",
       [](LightingEngine& e) { return e.SetEffectColour(MakeColour(16, 32, 48)); },
       {Write6(46, {0}), Write6(47, {16, 32, 48})}},
      {"random colour off",
       [](LightingEngine& e) { return e.ToggleRandomColour(); },
       {Write6(46, {0})}},
      {"four-colour choice",
       [](LightingEngine& e) { return e.SetFourColour(2); },
       {Write6(59, {2})}},
      {"report rate", [](LightingEngine& e) { return e.SetReportRate(1); }, {Write6(57, {1})}},
  };
  for (const Case& c : cases) {
    // Every case starts from the factory block.
    StoreBlock(1, [] {
      LightingBlock b{};
      std::copy(kDefaultBlock.begin(), kDefaultBlock.end(), b.begin());
      return b;
    }());
    ReadProfileOne();
    const std::vector<uint8_t> before = Lighting();

    EXPECT_EQ(c.operation(engine()), device::kOk) << c.name;
    std::vector<SentFrame> expected;
    // An operation that writes nothing must send no frames at all, so no brackets are expected.
    if (!c.writes.empty()) {
      expected.push_back(Cmd(1));
      expected.insert(expected.end(), c.writes.begin(), c.writes.end());
      expected.push_back(Cmd(2));
    }
    EXPECT_EQ(Shapes(NewFrames()), expected) << c.name;

    std::vector<uint8_t> after = Lighting();
    std::vector<uint8_t> wanted = before;
    // Write addresses index the lighting area directly, so each payload lands at its own address.
    for (const SentFrame& w : c.writes)
      std::copy(w.payload.begin(), w.payload.end(), wanted.begin() + w.address);
    EXPECT_EQ(after, wanted) << c.name;
    // The engine's copy of the block follows what it wrote.
    EXPECT_EQ(engine().blocks()[1], BlockAt(after, 1)) << c.name;
  }
}

TEST_F(LightingBlocksTest, WorkingValuesFollowEachWriteEvenWhenTheKeyboardRefusesIt) {
  ReadProfileOne();
  // Every command-6 write is refused while commands 1 and 2 still pass.
  filter_->refuse = [](std::span<const uint8_t> frame) { return frame[3] == 6; };
  EXPECT_EQ(engine().SetBrightness(0), device::kSendRefused);
  EXPECT_EQ(engine().SetSpeed(4), device::kSendRefused);
  EXPECT_EQ(engine().SetEffectColour(MakeColour(1, 2, 3)), device::kSendRefused);
  EXPECT_EQ(engine().SetReportRate(2), device::kSendRefused);
  const WorkingValues& w = engine().working();
  EXPECT_EQ(w.brightness, 0);
  // Slider 4 is stored speed 0 (4 − 4).
  EXPECT_EQ(w.speed, 0);
  EXPECT_EQ(w.colour, MakeColour(1, 2, 3));
  EXPECT_FALSE(w.random_colour);
  EXPECT_EQ(w.report_rate, 2);
  EXPECT_EQ(panel_.shown, w);
  // Groups still open and close around the refused writes.
  EXPECT_EQ(Shapes(NewFrames()), (std::vector<SentFrame>{Cmd(1), Cmd(2), Cmd(1), Cmd(2), Cmd(1),
                                                         Cmd(2), Cmd(1), Cmd(2)}));
}

TEST_F(LightingBlocksTest, ArgumentsOutsideTheirRangeSendNothing) {
  ReadProfileOne();
  const WorkingValues before = engine().working();
  // Values just past each accepted range are refused: brightness 5 and -1, speed 5, direction 1
  // (only 0 and 255 are used), four-colour 4, report rate -1, and chooser indexes outside the
  // list.
  EXPECT_EQ(engine().SetBrightness(5), kNotAllowed);
  EXPECT_EQ(engine().SetBrightness(-1), kNotAllowed);
  EXPECT_EQ(engine().SetSpeed(5), kNotAllowed);
  EXPECT_EQ(engine().SetDirection(1), kNotAllowed);
  EXPECT_EQ(engine().SetFourColour(4), kNotAllowed);
  EXPECT_EQ(engine().SetReportRate(-1), kNotAllowed);
  EXPECT_EQ(engine().SelectEffect(-1), kNotAllowed);
  EXPECT_EQ(engine().SelectEffect(static_cast<int>(engine().chooser().size())), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(engine().working(), before);
}

TEST_F(LightingBlocksTest, UnknownEffectsAreListedButSelectNothing) {
  // Zeros are empty slots and are skipped, so the chooser is 19, 1, 25, 20; 19 and 25 are listed
  // but cannot be selected.
  StoreEffectList({0, 19, 0, 0, 1, 25, 20});
  ReadProfileOne();
  ASSERT_EQ(engine().chooser().size(), 4u);
  EXPECT_EQ(engine().chooser()[0].effect, 19);
  EXPECT_EQ(engine().chooser()[2].effect, 25);
  EXPECT_EQ(engine().ChooserIndexOfEffect(25), 2);
  EXPECT_EQ(engine().ChooserIndexOfEffect(20), 3);

  const WorkingValues before = engine().working();
  EXPECT_EQ(engine().SelectEffect(0), kNotAllowed);
  EXPECT_EQ(engine().SelectEffect(2), kNotAllowed);
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(engine().working(), before);
  // A refused selection does not reset the preview; a good one resets it once.
  EXPECT_EQ(panel_.preview_resets, 0);

  EXPECT_EQ(engine().SelectEffect(1), device::kOk);
  EXPECT_EQ(engine().working().effect, 1);
  EXPECT_EQ(panel_.preview_resets, 1);
}

TEST_F(LightingBlocksTest, EffectNamesComeFromTheSkinInTheChosenLanguage) {
  // Language 0 reads section Mode and language 1 section Mode1; the repeated Mode section is not
  // read, so effect 4 keeps its number as its name.
  PutFile(data_.filePath("Main.ini"),
          "[Mode]\n1=Wave\n20 = User\n[Mode1]\n1=Welle\n[Mode]\n4=ignored\n");
  StoreEffectList({1, 0, 4, 20});
  ASSERT_EQ(engine().ReadLightingState(), device::kOk);
  EXPECT_EQ(panel_.effects,
            (std::vector<EffectItem>{{1, u"Wave"_s}, {4, u"4"_s}, {20, u"User"_s}}));

  // The third field chooses language 1; effect 20 has no entry in Mode1 and shows its number
  // rather than the Mode name.
  LightingEngine english(commands(), {data_.path(), data_.filePath("Main.ini"), 1}, panel_);
  ASSERT_EQ(english.ReadLightingState(), device::kOk);
  EXPECT_EQ(panel_.effects, (std::vector<EffectItem>{{1, u"Welle"_s}, {4, u"4"_s}, {20, u"20"_s}}));
}

TEST_F(LightingBlocksTest, RestoreDefaultsWritesThirtyFiveBytesAtTheProfilesBlock) {
  StoreMarkedBlocks();
  // Files 0 and 1 hold other names so the test can see which file the restore overwrites.
  PutFile(UserFile(3), "[MODENAME]\n0=Restored\n");
  PutFile(UserFile(0), "[MODENAME]\n0=Zero\n");
  PutFile(UserFile(1), "[MODENAME]\n0=One\n");
  ReadProfileOne();
  const std::vector<uint8_t> before = Lighting();

  EXPECT_EQ(engine().RestoreLightingDefaults(), device::kOk);
  const std::vector<SentFrame> frames = Shapes(NewFrames());
  // Effect 1 with the old random-colour byte (0 in the marked block).
  ASSERT_EQ(frames.size(), 4u + 9u + 3u);
  EXPECT_EQ(std::vector<SentFrame>(frames.begin(), frames.begin() + 4),
            (std::vector<SentFrame>{Cmd(1), Write6(42, {1}), Write6(46, {0}), Cmd(2)}));
  // The user colours of profile 1 come back from file 3 and go to the keyboard.
  EXPECT_EQ(frames[4], Cmd(1));
  EXPECT_EQ(frames[5].command, 17);
  // Profile 1's user colours start at 1 × 512.
  EXPECT_EQ(frames[5].address, 512);
  EXPECT_EQ(frames[12], Cmd(2));
  // Last, the default block.
  EXPECT_EQ(
      std::vector<SentFrame>(frames.end() - 3, frames.end()),
      (std::vector<SentFrame>{
          Cmd(1), Write6(42, std::vector<uint8_t>(kDefaultBlock.begin(), kDefaultBlock.end())),
          Cmd(2)}));

  std::vector<uint8_t> wanted = before;
  std::copy(kDefaultBlock.begin(), kDefaultBlock.end(), wanted.begin() + 42);
  EXPECT_EQ(Lighting(), wanted);  // 35..41 of the block and the other profiles untouched

  // Only the current profile's file 1 takes file 3's bytes; file 0 keeps its own and file 2 is not
  // created.
  EXPECT_EQ(FileBytes(UserFile(1)), "[MODENAME]\n0=Restored\n");
  EXPECT_EQ(FileBytes(UserFile(0)), "[MODENAME]\n0=Zero\n");
  EXPECT_FALSE(QFile::exists(UserFile(2)));
  EXPECT_EQ(panel_.mode_names[0], u"Restored");

  // The working values follow the block the keyboard holds now.
  const WorkingValues& w = engine().working();
  // These match the default block: effect 1, brightness 4, stored speed 1, direction 0, red,
  // random on, report-rate choice 3.
  EXPECT_EQ(w.effect, 1);
  EXPECT_EQ(w.brightness, 4);
  EXPECT_EQ(w.speed, 1);
  EXPECT_EQ(w.direction, 0);
  EXPECT_EQ(w.colour, kRed);
  EXPECT_TRUE(w.random_colour);
  EXPECT_EQ(w.report_rate, 3);
  EXPECT_EQ(w.four_colour, 0);
  EXPECT_EQ(w.trigger_mode, 0);
}

TEST_F(LightingBlocksTest, RestoreDefaultsWithoutTheUserEffectLeavesTheUserFilesAlone) {
  // The list has neither effect 1 nor the user effect 20.
  StoreEffectList({4, 6});
  PutFile(UserFile(3), "[MODENAME]\n0=Restored\n");
  ReadProfileOne();
  EXPECT_EQ(engine().RestoreLightingDefaults(), device::kOk);
  // No effect 1 to select and no user colours: only the default block.
  EXPECT_EQ(
      Shapes(NewFrames()),
      (std::vector<SentFrame>{
          Cmd(1), Write6(42, std::vector<uint8_t>(kDefaultBlock.begin(), kDefaultBlock.end())),
          Cmd(2)}));
  // File 3 is not copied to file 1.
  EXPECT_FALSE(QFile::exists(UserFile(1)));
}

}  // namespace
}  // namespace tarvik::lighting::testing
