// The key assignment dialog's rules over a real edit copy: the page it opens on, choosing
// pages, capturing keys, Clear, and the record Apply writes.
#include <gtest/gtest.h>

#include <mutex>

#include "assign/assignment_editor.h"
#include "keys/key_codes.h"
#include "scripted_macro_side.h"
#include "text/language_texts.h"

namespace tarvik::assign {
namespace {

// Key buttons of the keyboard picture: their control ids and key codes.
constexpr int kButtonA = 1058;
// kKeyA is the key behind button kButtonA, so kRecordA is that button's record index, worked out
// at compile time by KeyIndexOf; kKeyB is the other key that tests capture or store.
constexpr keys::KeyCode kKeyA = 0x01E;
constexpr keys::KeyCode kKeyB = 0x030;
constexpr int kRecordA = keys::KeyIndexOf(kKeyA);
// G buttons: with bank A, G1 edits record 256; with bank B, G1 edits 265, G3 edits 267 and G9
// edits 273, as the tests below expect.
constexpr int kButtonG1 = 1000;
constexpr int kButtonG3 = 1002;
constexpr int kButtonG9 = 1143;
// kMute is a key the thread hook always passes on; kPrintScreen is taken even on repeat and
// release.
constexpr keys::KeyCode kMute = 0x120;
constexpr keys::KeyCode kPrintScreen = 0x137;
// Every fixture record lives in this profile; Open refuses profiles such as 3 or -1.
constexpr int kProfile = 1;

// Each test gets a fresh edit copy and a scripted macro side, so records and recorded macro calls
// never leak between tests.
class AssignmentEditorTest : public ::testing::Test {
 protected:
  // The expected tooltips are built from the language texts, so they are reset to a known state
  // before each test.
  void SetUp() override {
    text::ResetLanguageTexts();
    // The edit copy's data is only touched under its mutex, here and in every helper below, so
    // every block starts initialised.
    std::lock_guard lock(edit_.mutex());
    for (int block = 0; block < kBlockCount; ++block)
      edit_.data().image.InitialiseBlock(block);
  }

  // Writes a record of kProfile directly into the image, bypassing the editor, to set up what the
  // dialog opens on.
  void SetRecord(int record, const KeyAssignment& assignment) {
    std::lock_guard lock(edit_.mutex());
    edit_.data().image.SetRecord(kProfile, record, assignment);
  }
  // Reads back what Apply wrote, under the same lock the editor uses.
  KeyAssignment Record(int record) {
    std::lock_guard lock(edit_.mutex());
    return edit_.data().image.Record(kProfile, record);
  }

  // The dialog opened and started on a button of profile kProfile.
  std::unique_ptr<AssignmentEditor> Start(int control_id, bool g_bank_b = false) {
    // Open returns null for buttons or profiles it cannot edit; Start is only called on a real
    // editor.
    auto editor = AssignmentEditor::Open(edit_, macros_, control_id, kProfile, g_bank_b);
    // Start puts the dialog on its first page; for a macro record the macro selection has already
    // reached the macro side by the time Start returns.
    if (editor) editor->Start();
    return editor;
  }

  EditCopy edit_;
  ScriptedMacroSide macros_;
};

// Each case opens on one record kind and checks the page, capture state, captured key and list
// indexes; values outside the media or function list fall back to index 0.
TEST_F(AssignmentEditorTest, OpensOnThePageOfTheRecordsKind) {
  const struct {
    const char* name;
    KeyAssignment record;
    Page page;
    keys::KeyCode captured;
    int media;
    int function;
  } cases[] = {
      {"default", {kKindDefault}, Page::kKey, 0, 0, 0},
      {"disabled", {kKindDisabled}, Page::kKey, 0, 0, 0},
      {"another key", {kKindKey, 0, kKeyB}, Page::kKey, kKeyB, 0, 0},
      // A text offset is no key code: nothing is captured from it.
      {"program", {kKindLaunch, 0, 0x40}, Page::kKey, 0, 0, 0},
      {"macro", {kKindMacro, 3, 7}, Page::kMacro, 0, 0, 0},
      {"stop macro", {kKindStopMacro}, Page::kKey, 0, 0, 0},
      {"text", {kKindText, 0, 0x12}, Page::kKey, 0, 0, 0},
      {"media", {kKindMedia, 0, 7}, Page::kMedia, 0, 7, 0},
      {"media outside the list", {kKindMedia, 0, 18}, Page::kMedia, 0, 0, 0},
      {"function", {kKindFunction, 0, 10}, Page::kFunction, 0, 0, 10},
      {"function outside the list", {kKindFunction, 0, 11}, Page::kFunction, 0, 0, 0},
  };
  // All cases share one fixture and overwrite record A in turn, so each case's setup fully
  // replaces the last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(kRecordA, c.record);
    // Clearing the call log leaves only this case's macro-side effects to compare.
    macros_.calls.clear();
    const auto editor = Start(kButtonA);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->shown_page(), c.page);
    // current_page reports the record kind Apply would write, not the Page shown, so on open it
    // equals the stored kind.
    EXPECT_EQ(editor->current_page(), c.record.kind);
    // Key capture is on exactly when the Key page is shown.
    EXPECT_EQ(editor->capturing(), c.page == Page::kKey);
    EXPECT_EQ(editor->captured_key(), c.captured);
    // The key field shows a name only when a key code was captured; otherwise it is empty.
    EXPECT_EQ(editor->key_field_text(), c.captured ? keys::KeyName(c.captured) : QString());
    EXPECT_EQ(editor->media_index(), c.media);
    EXPECT_EQ(editor->function_index(), c.function);
    // Nothing has changed yet, so Apply starts disabled.
    EXPECT_FALSE(editor->apply_enabled());
    EXPECT_FALSE(editor->macro_only());
    // Only a macro record selects a macro, using the record's value (7 in the macro case) as the
    // macro id.
    const std::vector<std::string> selects =
        c.page == Page::kMacro ? std::vector<std::string>{"select 7"} : std::vector<std::string>{};
    EXPECT_EQ(macros_.Effects(), selects);
  }
}

// Button 1006 has no record to edit, and profiles 3 and -1 are refused; a failed Open makes no
// call on the macro side.
TEST_F(AssignmentEditorTest, OpensNothingForOtherButtonsOrProfiles) {
  EXPECT_EQ(AssignmentEditor::Open(edit_, macros_, 1006, kProfile, false), nullptr);
  EXPECT_EQ(AssignmentEditor::Open(edit_, macros_, kButtonA, 3, false), nullptr);
  EXPECT_EQ(AssignmentEditor::Open(edit_, macros_, kButtonA, -1, false), nullptr);
  EXPECT_TRUE(macros_.calls.empty());
}

// The current column is the kind Apply would write after the page is chosen; choosing any page
// enables Apply.
TEST_F(AssignmentEditorTest, ChoosingAPageSetsWhatApplyWrites) {
  const struct {
    const char* name;
    uint16_t opened_kind;
    Page chosen;
    uint16_t current;
  } cases[] = {
      // The Key button leaves a default key default until a key is captured.
      {"key on a default key", kKindDefault, Page::kKey, kKindDefault},
      {"key on a program key", kKindLaunch, Page::kKey, kKindKey},
      {"key on a macro key", kKindMacro, Page::kKey, kKindKey},
      {"media on a default key", kKindDefault, Page::kMedia, kKindMedia},
      {"function on a macro key", kKindMacro, Page::kFunction, kKindFunction},
      {"macro on a disabled key", kKindDisabled, Page::kMacro, kKindMacro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(kRecordA, {c.opened_kind});
    const auto editor = Start(kButtonA);
    editor->ChoosePage(c.chosen);
    EXPECT_EQ(editor->shown_page(), c.chosen);
    EXPECT_EQ(editor->current_page(), c.current);
    EXPECT_EQ(editor->capturing(), c.chosen == Page::kKey);
    EXPECT_TRUE(editor->apply_enabled());
  }
}

// Choosing the macro page a second time makes no second selection, so only one select effect is
// logged.
TEST_F(AssignmentEditorTest, TheMacroPageSelectsTheFirstMacroOnlyTheFirstTimeItIsChosen) {
  SetRecord(kRecordA, {kKindKey, 0, kKeyB});
  const auto editor = Start(kButtonA);
  editor->ChoosePage(Page::kMacro);
  editor->ChoosePage(Page::kMedia);
  editor->ChoosePage(Page::kMacro);
  // The key's value is a key code, not a macro id: the first macro is selected.
  EXPECT_EQ(macros_.Effects(), std::vector<std::string>{"select 0"});
}

// The record has colour_key 1 and reserved 0x77; these flag fields must survive Apply, while kind,
// second field and value are replaced.
TEST_F(AssignmentEditorTest, ApplyWritesTheCapturedKeyAndKeepsTheFlagFields) {
  SetRecord(kRecordA, {kKindMacro, 2, 5, /*colour_key=*/1, /*reserved=*/0x77});
  const auto editor = Start(kButtonA);
  editor->ChoosePage(Page::kKey);
  EXPECT_EQ(editor->OnKeyEvent(kKeyB, KeyPhase::kFirstPress), CaptureVerdict::kTake);
  EXPECT_EQ(editor->key_field_text(), keys::KeyName(kKeyB));

  // Only Apply's calls are compared: it stops the macro side, then applies the list.
  macros_.calls.clear();
  const AppliedAssignment applied = editor->Apply();
  const KeyAssignment expected{kKindKey, 0, kKeyB, 1, 0x77};
  EXPECT_EQ(Record(kRecordA), expected);
  EXPECT_EQ(applied.record, expected);
  EXPECT_EQ(applied.control_id, kButtonA);
  EXPECT_TRUE(applied.button.assigned);
  // The tooltip is the button's key name followed by the "Keys, Set:" text and the assigned key.
  EXPECT_EQ(applied.button.tooltip,
            keys::KeyName(kKeyA) + "Keys, Set: Key(" + keys::KeyName(kKeyB) + ")");
  // Apply disables itself until the next change.
  EXPECT_FALSE(editor->apply_enabled());
  EXPECT_EQ(macros_.calls, (std::vector<std::string>{"stop", "apply list"}));
}

// A key mapped to itself is the same as no mapping, so Apply writes an all-default record and the
// button shows only its key name.
TEST_F(AssignmentEditorTest, ApplyOfTheKeysOwnKeyOrNoKeyWritesTheDefault) {
  const struct {
    const char* name;
    KeyAssignment opened;
    keys::KeyCode captured;  // 0: none
  } cases[] = {
      {"own key captured", {kKindKey, 0, kKeyB}, kKeyA},
      {"own key as opened", {kKindKey, 0, kKeyA}, 0},
      {"nothing captured", {kKindLaunch, 0, 0x40}, 0},
  };
  // In the launch case the stored 0x40 is a text offset, not a key, so nothing is captured and
  // Apply writes the default.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(kRecordA, c.opened);
    const auto editor = Start(kButtonA);
    editor->ChoosePage(Page::kKey);
    if (c.captured) (void)editor->OnKeyEvent(c.captured, KeyPhase::kFirstPress);
    const AppliedAssignment applied = editor->Apply();
    EXPECT_EQ(Record(kRecordA), KeyAssignment{});
    EXPECT_FALSE(applied.button.assigned);
    EXPECT_EQ(applied.button.tooltip, keys::KeyName(kKeyA));
  }
}

// The steps run in order on one editor, each building on the capture left by the one before.
TEST_F(AssignmentEditorTest, TheKeyPageTakesKeysAsTheHooksSeeThem) {
  const auto editor = Start(kButtonA);

  // A media key passes on to the desktop and is not taken.
  EXPECT_EQ(editor->OnKeyEvent(kMute, KeyPhase::kFirstPress), CaptureVerdict::kPass);
  // Code 0 is no key and passes like the media key; neither changes the kind or enables Apply.
  EXPECT_EQ(editor->OnKeyEvent(0, KeyPhase::kFirstPress), CaptureVerdict::kPass);
  EXPECT_EQ(editor->captured_key(), 0);
  EXPECT_EQ(editor->current_page(), kKindDefault);
  EXPECT_FALSE(editor->apply_enabled());

  // Print Screen is taken on its release, the only event it reports.
  EXPECT_EQ(editor->OnKeyEvent(kPrintScreen, KeyPhase::kRelease), CaptureVerdict::kTake);
  EXPECT_EQ(editor->captured_key(), kPrintScreen);
  EXPECT_EQ(editor->current_page(), kKindKey);
  EXPECT_TRUE(editor->apply_enabled());

  // Repeats and releases of other keys go nowhere; the capture stays.
  EXPECT_EQ(editor->OnKeyEvent(kKeyB, KeyPhase::kRepeat), CaptureVerdict::kSwallow);
  EXPECT_EQ(editor->OnKeyEvent(kKeyB, KeyPhase::kRelease), CaptureVerdict::kSwallow);
  EXPECT_EQ(editor->captured_key(), kPrintScreen);

  // The desktop hook takes the Win key; the later capture wins.
  EXPECT_FALSE(editor->OnDesktopKeyEvent(0x41));
  EXPECT_TRUE(editor->OnDesktopKeyEvent(0x5B));
  EXPECT_EQ(editor->captured_key(), 0x15B);
  EXPECT_EQ(editor->key_field_text(), keys::KeyName(0x15B));
  // Apply writes the mapped code 0x15B as the record's value.
  EXPECT_EQ(editor->Apply().record.value, 0x15Bu);
  EXPECT_EQ(Record(kRecordA).kind, kKindKey);

  // Away from the Key page nothing is taken and everything passes.
  editor->ChoosePage(Page::kMedia);
  EXPECT_EQ(editor->OnKeyEvent(kKeyB, KeyPhase::kFirstPress), CaptureVerdict::kPass);
  EXPECT_FALSE(editor->OnDesktopKeyEvent(0x5C));
  EXPECT_EQ(editor->captured_key(), 0x15B);
}

// The verdict is a pure function of code and phase: code 0 and media keys pass, other keys are
// taken on first press and swallowed afterwards, and Print Screen is taken in every phase.
TEST(KeyCapture, HookRules) {
  const struct {
    keys::KeyCode code;
    KeyPhase phase;
    CaptureVerdict verdict;
  } cases[] = {
      {0, KeyPhase::kFirstPress, CaptureVerdict::kPass},
      {kMute, KeyPhase::kFirstPress, CaptureVerdict::kPass},
      {kMute, KeyPhase::kRelease, CaptureVerdict::kPass},
      {kKeyA, KeyPhase::kFirstPress, CaptureVerdict::kTake},
      {kKeyA, KeyPhase::kRepeat, CaptureVerdict::kSwallow},
      {kKeyA, KeyPhase::kRelease, CaptureVerdict::kSwallow},
      {kPrintScreen, KeyPhase::kRepeat, CaptureVerdict::kTake},
      {kPrintScreen, KeyPhase::kRelease, CaptureVerdict::kTake},
  };
  for (const auto& c : cases) {
    // Codes are traced in hex so a failing case names its key code.
    SCOPED_TRACE(testing::Message() << std::hex << c.code << " phase " << int(c.phase));
    EXPECT_EQ(ThreadHookVerdict(c.code, c.phase), c.verdict);
  }
  // Only 0x5B to 0x5D map, each to itself plus 0x100; anything else maps to 0.
  EXPECT_EQ(DesktopHookKey(0x5B), 0x15B);
  EXPECT_EQ(DesktopHookKey(0x5C), 0x15C);
  EXPECT_EQ(DesktopHookKey(0x5D), 0x15D);
  EXPECT_EQ(DesktopHookKey(0x5E), 0);
  EXPECT_EQ(DesktopHookKey(0x12), 0);  // Alt
}

// Clear empties the key field and sets the default kind, which counts as a change and enables
// Apply.
TEST_F(AssignmentEditorTest, ClearThenApplyWritesTheDefault) {
  SetRecord(kRecordA, {kKindKey, 0, kKeyB});
  const auto editor = Start(kButtonA);
  editor->Clear();
  EXPECT_EQ(editor->key_field_text(), QString());
  EXPECT_EQ(editor->current_page(), kKindDefault);
  EXPECT_TRUE(editor->apply_enabled());
  // Another page and back to Key does not bring the cleared key back.
  editor->ChoosePage(Page::kMedia);
  editor->ChoosePage(Page::kKey);
  (void)editor->Apply();
  EXPECT_EQ(Record(kRecordA), KeyAssignment{});
}

// The selected macro's first member becomes the record's value and its second member the record's
// second field: {4, 9} is written as {kKindMacro, 9, 4}.
TEST_F(AssignmentEditorTest, MacroPageWritesTheSelectedMacroOrTheDefault) {
  macros_.selected = SelectedMacro{4, 9};
  const auto editor = Start(kButtonA);
  editor->ChoosePage(Page::kMacro);
  (void)editor->Apply();
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindMacro, 9, 4}));

  macros_.selected.reset();  // the list was emptied
  // With no macro selected, the macro page writes the all-default record and the button shows as
  // unassigned.
  const AppliedAssignment applied = editor->Apply();
  EXPECT_EQ(Record(kRecordA), KeyAssignment{});
  EXPECT_FALSE(applied.button.assigned);
}

// Kinds with no page of their own are written back with their kind but a zero value, and any text
// stored for the slot is removed.
TEST_F(AssignmentEditorTest, KindsWithoutAPageKeepTheirKindAndLoseTheirText) {
  for (const uint16_t kind : {kKindLaunch, kKindText, kKindDisabled, kKindStopMacro}) {
    SCOPED_TRACE(kind);
    // The text store indexes slots across profiles: profile times records per block, plus the
    // record.
    const int slot = kProfile * kRecordsPerBlock + kRecordA;
    {
      std::lock_guard lock(edit_.mutex());
      edit_.data().image.SetRecord(kProfile, kRecordA, {kind, 0, 0x40});
      // Only kinds that carry text get one, so the check below covers both the removal and the
      // case with no text.
      if (HasText(kind)) edit_.data().texts.Set(slot, u"/usr/bin/xterm");
    }
    const auto editor = Start(kButtonA);
    const AppliedAssignment applied = editor->Apply();
    EXPECT_EQ(Record(kRecordA), (KeyAssignment{kind, 0, 0}));
    EXPECT_TRUE(applied.button.assigned);
    std::lock_guard lock(edit_.mutex());
    EXPECT_FALSE(edit_.data().texts.has_text(slot));
    EXPECT_EQ(edit_.data().texts.total(), 0u);
  }
}

// Out-of-range selections (18 for media, -1 for function) are ignored and keep the previous
// choice.
TEST_F(AssignmentEditorTest, MediaAndFunctionPagesWriteTheirSelection) {
  const auto editor = Start(kButtonA);
  editor->ChoosePage(Page::kMedia);
  editor->SelectMedia(7);
  editor->SelectMedia(18);  // no such entry
  EXPECT_EQ(editor->Apply().record, (KeyAssignment{kKindMedia, 0, 7}));
  editor->ChoosePage(Page::kFunction);
  editor->SelectFunction(10);
  editor->SelectFunction(-1);
  EXPECT_EQ(editor->Apply().record, (KeyAssignment{kKindFunction, 0, 10}));
  EXPECT_EQ(Record(kRecordA), (KeyAssignment{kKindFunction, 0, 10}));
}

// The bank flag picks which record a G button edits; the name column is the button name the
// tooltip starts with.
TEST_F(AssignmentEditorTest, GButtonsEditTheRecordOfTheBankInForce) {
  const struct {
    int control_id;
    bool bank_b;
    int record;
    uint16_t fresh_extra;
    const char* name;
  } cases[] = {
      {kButtonG1, false, 256, 0x0301, "G1"},
      {kButtonG1, true, 265, 0x1301, "G1"},
      {kButtonG3, true, 267, 0x1303, "G3"},
  };
  for (const auto& c : cases) {
    // The trace uses the record because two cases share the name G1.
    SCOPED_TRACE(c.record);
    SetRecord(c.record, {kKindMacro, 5, 2});
    const auto editor = Start(c.control_id, c.bank_b);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->record(), c.record);
    EXPECT_FALSE(editor->macro_only());
    editor->ChoosePage(Page::kKey);
    (void)editor->OnKeyEvent(kKeyB, KeyPhase::kFirstPress);
    const AppliedAssignment applied = editor->Apply();
    // A G record given a new kind gets the case's fresh_extra in its second field, replacing the 5
    // the macro record held.
    EXPECT_EQ(Record(c.record), (KeyAssignment{kKindKey, c.fresh_extra, kKeyB}));
    EXPECT_TRUE(applied.button.tooltip.startsWith(QString::fromLatin1(c.name) + "Keys, Set: "));
    editor->Clear();
    (void)editor->Apply();
    // Clear keeps that second field and writes only the default kind with a zero value, unlike a
    // keyboard key, which gets the all-default record.
    EXPECT_EQ(Record(c.record), (KeyAssignment{kKindDefault, c.fresh_extra, 0}));
  }
}

// G9 edits in macro-only mode: record 273 opens on the Macro page even though it holds a key.
TEST_F(AssignmentEditorTest, MacroEditingOffersOnlyTheMacroPageForG9) {
  SetRecord(273, {kKindKey, 0x1309, kKeyB});
  macros_.selected = SelectedMacro{3, 2};
  const auto editor = Start(kButtonG9, /*g_bank_b=*/true);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->macro_only());
  EXPECT_EQ(editor->record(), 273);
  EXPECT_EQ(editor->shown_page(), Page::kMacro);
  EXPECT_EQ(editor->current_page(), kKindMacro);
  EXPECT_FALSE(editor->capturing());

  // In macro-only mode the Key page and Clear are refused, so the page, kind and disabled Apply
  // all stay as they were.
  editor->ChoosePage(Page::kKey);
  editor->Clear();
  EXPECT_EQ(editor->shown_page(), Page::kMacro);
  EXPECT_EQ(editor->current_page(), kKindMacro);
  EXPECT_FALSE(editor->apply_enabled());

  (void)editor->Apply();
  // The selected macro {3, 2} replaces both the key and the 0x1309 second field.
  EXPECT_EQ(Record(273), (KeyAssignment{kKindMacro, 2, 3}));
  // The key code the record held was not taken for a macro id.
  EXPECT_EQ(macros_.Effects(), (std::vector<std::string>{"select 0", "apply list"}));
}

// Close turns off capture and Apply and stops the macro side once; the captured key is dropped and
// never written.
TEST_F(AssignmentEditorTest, CloseStopsCapturingAndRecording) {
  const auto editor = Start(kButtonA);
  (void)editor->OnKeyEvent(kKeyB, KeyPhase::kFirstPress);
  macros_.calls.clear();
  editor->Close();
  EXPECT_FALSE(editor->capturing());
  EXPECT_FALSE(editor->apply_enabled());
  EXPECT_EQ(macros_.calls, std::vector<std::string>{"stop"});
  EXPECT_EQ(Record(kRecordA), KeyAssignment{});  // nothing applied
}

}  // namespace
}  // namespace tarvik::assign
