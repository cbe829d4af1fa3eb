// Recording key events into the current macro: delays from the clock or fixed, repeats,
// keys whose press is not reported, the Win keys, insertion into the middle and the limits.
#include "macros/macro_recorder.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tarvik::macros {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeClock;
using testing::kKeyA;
using testing::Macro;
using testing::Named;
using testing::Press;
using testing::Release;

constexpr keys::KeyCode kKeyB = 0x030;
// 0x137 is scan code 0x37 with the 0x100 bit of an extended key; the Print Screen events below
// send 0x37 with kExtended.
constexpr keys::KeyCode kPrintScreen = 0x137;
constexpr uint32_t kExtended = 1u << 24;
constexpr uint32_t kWasDown = 1u << 30;
constexpr uint32_t kReleased = 1u << 31;

// Key data words as the hook form has them.
constexpr uint32_t Down(uint32_t scan, uint32_t flags = 0) {
  // Bit 0 carries a repeat count of 1 and bits 16 to 23 the scan code, so Down(0x1E) is
  // 0x001E0001.
  return 1u | (scan & 0xFF) << 16 | flags;
}
constexpr uint32_t Repeat(uint32_t scan) {
  return Down(scan, kWasDown);
}
constexpr uint32_t Up(uint32_t scan, uint32_t flags = 0) {
  return Down(scan, flags | kWasDown | kReleased);
}

constexpr uint8_t kVkA = 0x41;
constexpr uint8_t kVkB = 0x42;
constexpr uint8_t kVkSnapshot = 0x2C;
constexpr uint8_t kVkMute = 0xAD;

class RecorderTest : public testing::EditorTest {
 protected:
  // Writes the record delay setting off, so every test starts with fixed delays whatever an
  // earlier run left in the stored settings.
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(WriteRecordDelay(settings, false));
  }

  // A recorder over a selected macro with `actions`, recording with the setting given.
  MacroRecorder& StartOn(std::vector<MacroAction> actions, bool record_delay, int selected = -1) {
    // Selects macro id 1 and the action at `selected` (-1 for none, which appends at the end). The
    // setting is written before the recorder is built, because the recorder reads it when
    // constructed.
    LoadWith({Macro(u"M", std::move(actions), 1, 1)});
    editor.SelectById(1);
    editor.SelectAction(selected);
    EXPECT_TRUE(WriteRecordDelay(settings, record_delay));
    // emplace replaces any recorder left by an earlier case in the same test.
    recorder.emplace(editor, clock, settings);
    EXPECT_TRUE(recorder->Start());
    return *recorder;
  }

  // Gives the event `after_ms` after the one before and expects it swallowed.
  void Key(uint8_t vk, uint32_t data, int64_t after_ms = 0) {
    // The clock advance makes the gap. With record delay on, that gap becomes the delay of the
    // action recorded before this event.
    clock.Advance(after_ms);
    EXPECT_TRUE(recorder->OnKeyEvent(vk, data));
  }

  void TypeAB(int64_t gap_ms) {
    Key(kVkA, Down(0x1E), gap_ms);
    Key(kVkA, Up(0x1E), gap_ms);
    Key(kVkB, Down(0x30), gap_ms);
    Key(kVkB, Up(0x30), gap_ms);
  }

  const platform::AppSettings settings{u"tarvik_macro_recorder_test"_s};
  FakeClock clock;
  std::optional<MacroRecorder> recorder;
};

// Each action holds the delay after it, so the last gets 0. With record delay off, each other
// delay is a fixed 50 ms; with it on, each is the measured 120 ms. The first 120 ms gap, before
// anything was recorded, is dropped.
TEST_F(RecorderTest, TypingABRecordsFourActionsWithTheDelayAfterEach) {
  const struct {
    bool record_delay;
    std::vector<int> delays;
  } cases[] = {{false, {50, 50, 50, 0}}, {true, {120, 120, 120, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record_delay);
    StartOn({}, c.record_delay);
    TypeAB(120);
    EXPECT_EQ(editor.Actions(),
              (std::vector<MacroAction>{Press(kKeyA, c.delays[0]), Release(kKeyA, c.delays[1]),
                                        Press(kKeyB, c.delays[2]), Release(kKeyB, c.delays[3])}));
    EXPECT_EQ(editor.SelectedAction(), 3);
    EXPECT_TRUE(editor.Modified());
  }
}

// Repeats are swallowed but record nothing, and their gaps add up: five repeats 30 ms apart plus
// 30 ms to the release give the press 180 ms.
TEST_F(RecorderTest, HoldingAKeyRecordsOnePressAndOneRelease) {
  StartOn({}, true);
  Key(kVkA, Down(0x1E), 10);
  for (int i = 0; i < 5; ++i)
    Key(kVkA, Repeat(0x1E), 30);  // swallowed all the same
  Key(kVkA, Up(0x1E), 30);
  EXPECT_EQ(editor.Actions(), (std::vector<MacroAction>{Press(kKeyA, 180), Release(kKeyA, 0)}));
}

// Print Screen reports only its release. The unrecorded press adds no action, so the gap still
// runs from the last recorded action, and both cases give the existing release 300 ms. The
// recorder then adds a press with a 2 ms delay just before the release.
TEST_F(RecorderTest, AKeyWhosePressIsNotReportedRecordsAPressBeforeItsRelease) {
  const struct {
    const char* what;
    bool press_reported;
  } cases[] = {{"release only", false}, {"press reported too", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartOn({Release(kKeyA, 0)}, true);
    if (c.press_reported) Key(kVkSnapshot, Down(0x37, kExtended), 200);
    Key(kVkSnapshot, Up(0x37, kExtended), c.press_reported ? 100 : 300);
    // The gap belongs before the press; the release follows it at once.
    EXPECT_EQ(editor.Actions(),
              (std::vector<MacroAction>{Release(kKeyA, 300), Press(kPrintScreen, 2),
                                        Release(kPrintScreen, 0)}));
  }
}

// A false return lets the event pass on. The mute key and virtual key 0xFF are not recorded, and
// after Stop neither normal nor Win key events are taken.
TEST_F(RecorderTest, MediaKeysNoKeyAndEventsOutsideARecordingPassOn) {
  StartOn({}, false);
  EXPECT_FALSE(recorder->OnKeyEvent(kVkMute, Down(0x20, kExtended)));
  EXPECT_FALSE(recorder->OnKeyEvent(0xFF, Down(0)));
  EXPECT_TRUE(editor.Actions().empty());

  recorder->Stop();
  EXPECT_FALSE(recorder->OnKeyEvent(kVkA, Down(0x1E)));
  EXPECT_FALSE(recorder->OnWinKeyEvent(0x5B, true));
  EXPECT_TRUE(editor.Actions().empty());
}

// With action 1 selected, the new actions go after it. Its old 20 ms moves onto the last new
// action, so the gap before action 2 stays 20 ms, and action 1 takes the 700 ms gap. The selection
// ends on the last inserted action.
TEST_F(RecorderTest, RecordingIntoTheMiddleFollowsTheSelectedAction) {
  std::vector<MacroAction> five;
  for (int i = 0; i < 5; ++i)
    five.push_back(Press(kKeyA, 10 * (i + 1)));
  StartOn(five, true, 1);
  Key(kVkB, Down(0x30), 700);
  Key(kVkB, Up(0x30), 90);
  EXPECT_EQ(editor.Actions(),
            (std::vector<MacroAction>{Press(kKeyA, 10), Press(kKeyA, 700), Press(kKeyB, 90),
                                      Release(kKeyB, 20), Press(kKeyA, 30), Press(kKeyA, 40),
                                      Press(kKeyA, 50)}));
  EXPECT_EQ(editor.SelectedAction(), 3);
}

// The first 50 s gap comes before anything in an empty list and is dropped. The second lands on
// the press and is cut to 40 000 ms.
TEST_F(RecorderTest, GapsAreCutAt40SecondsAndTheFirstGapOfAnEmptyListIsDropped) {
  StartOn({}, true);
  Key(kVkA, Down(0x1E), 50000);
  Key(kVkA, Up(0x1E), 50000);
  EXPECT_EQ(editor.Actions(), (std::vector<MacroAction>{Press(kKeyA, 40000), Release(kKeyA, 0)}));
}

// After 1999 taps only one action fits. The three later events are still swallowed, since Key
// expects true, but add nothing.
TEST_F(RecorderTest, AMacroTakesNoMoreThan2000Actions) {
  StartOn(testing::Taps(1999), false);
  TypeAB(10);
  EXPECT_EQ(editor.Actions().size(), 2000u);
  // Only the first event fitted; it follows the last tap and takes over that tap's delay.
  EXPECT_EQ(editor.Actions()[1998], Press(kKeyA, 50));
  EXPECT_EQ(editor.Actions().back(), Press(kKeyA, 10));
}

// A repeated down of the same Win key is dropped until another Win key or a release clears it, so
// 0x5B after releasing 0x5C records again. Delays are the fixed 50 ms, and the last action keeps
// 0.
TEST_F(RecorderTest, WinKeysAreTakenOnceAndTheirRepeatsDropped) {
  StartOn({}, false);
  EXPECT_TRUE(recorder->OnWinKeyEvent(0x5B, true));
  EXPECT_TRUE(recorder->OnWinKeyEvent(0x5B, true));  // repeat
  EXPECT_TRUE(recorder->OnWinKeyEvent(0x5C, true));
  EXPECT_TRUE(recorder->OnWinKeyEvent(0x5C, false));
  EXPECT_TRUE(recorder->OnWinKeyEvent(0x5B, true));  // a release cleared the last Win key
  EXPECT_FALSE(recorder->OnWinKeyEvent(0x5D, true)) << "App is no Win key";
  EXPECT_EQ(editor.Actions(), (std::vector<MacroAction>{Press(0x15B, 50), Press(0x15C, 50),
                                                        Release(0x15C, 50), Press(0x15B, 0)}));
}

// Toggle refuses without a selected macro. While recording, the caption changes and the macro list
// control is disabled; stopping enables it again.
TEST_F(RecorderTest, TheRecordButtonShowsTheStateAndLocksTheMacroList) {
  LoadWith({Named(u"M", 1)});
  recorder.emplace(editor, clock, settings);
  EXPECT_FALSE(recorder->Toggle()) << "no macro selected";
  editor.SelectById(1);
  EXPECT_EQ(recorder->RecordCaption(), u"Record"_s);
  ASSERT_TRUE(recorder->Toggle());
  EXPECT_EQ(recorder->RecordCaption(), u"Stop Record"_s);
  EXPECT_TRUE(recorder->RecordButtonPressed());
  EXPECT_FALSE(editor.Controls().macro_list);
  ASSERT_TRUE(recorder->Toggle());
  EXPECT_EQ(recorder->RecordCaption(), u"Record"_s);
  EXPECT_TRUE(editor.Controls().macro_list);
}

// Any stored value but "1" reads as off. ToggleRecordDelay writes "1" or "0" at once, so a
// recorder built afterwards reads the new value.
TEST_F(RecorderTest, TheRecordDelaySettingIsReadAndWrittenAsZeroOrOne) {
  const QString key = u"RecordDelay"_s;
  ASSERT_TRUE(settings.Write(key, u"2"_s));
  EXPECT_FALSE(ReadRecordDelay(settings)) << "only 1 is on";
  LoadWith({});
  MacroRecorder first(editor, clock, settings);
  EXPECT_FALSE(first.RecordDelay());
  ASSERT_TRUE(first.ToggleRecordDelay());
  EXPECT_EQ(settings.Read(key, {}), u"1"_s);
  EXPECT_TRUE(MacroRecorder(editor, clock, settings).RecordDelay());
  ASSERT_TRUE(first.ToggleRecordDelay());
  EXPECT_EQ(settings.Read(key, {}), u"0"_s);
}

}  // namespace
}  // namespace tarvik::macros
