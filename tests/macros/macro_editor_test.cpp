// The macro page's model: the list of macros, their names and ids, deleting with the
// reference question, and editing the current macro's actions and cycles.
#include "macros/macro_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"

namespace tarvik::macros {
namespace {

using testing::EditorTest;
using testing::kKeyA;
using testing::Macro;
using testing::Named;
using testing::Press;
using testing::Release;
using Names = std::vector<std::u16string>;
using namespace Qt::StringLiterals;

// A new macro takes the first "MacroN" that no existing name starts with, ignoring case. "Macro10"
// starts with "Macro1", so the first name offered is Macro2.
TEST_F(EditorTest, NewMacrosTakeTheFirstDefaultNameNoMacroNameBeginsWith) {
  // Each case lists the macros loaded, how many Adds follow and the names those Adds must produce.
  const struct {
    const char* what;
    MacroList loaded;
    int adds;
    Names added;
  } cases[] = {
      {"empty list", {}, 2, {u"Macro1", u"Macro2"}},
      {"Macro10 hides Macro1", {Named(u"Macro10", 1)}, 1, {u"Macro2"}},
      {"prefix check ignores case", {Named(u"mACRO1 fast", 1)}, 1, {u"Macro2"}},
      {"loaded defaults", {Named(u"Macro1", 1), Named(u"Macro2", 2)}, 1, {u"Macro3"}},
      {"other names", {Named(u"Jump", 1)}, 1, {u"Macro1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWith(c.loaded);
    for (int i = 0; i < c.adds; ++i)
      ASSERT_TRUE(editor.Add());
    const Names names = MacroNames();
    // Only the names after the loaded macros are compared, since Add appends to the end of the
    // list.
    EXPECT_EQ(Names(names.begin() + static_cast<std::ptrdiff_t>(c.loaded.size()), names.end()),
              c.added);
  }
}

// Add makes the new macro current, so each DeleteCurrent removes the latest one. The name counter
// keeps counting after deletions (Macro3, not Macro2) and starts again at Macro1 only once the
// list is empty.
TEST_F(EditorTest, TheNameCounterStartsAgainOnlyWhenTheListIsEmpty) {
  LoadWith({});
  ASSERT_TRUE(editor.Add());  // Macro1
  ASSERT_TRUE(editor.Add());  // Macro2
  ASSERT_TRUE(editor.DeleteCurrent());
  ASSERT_TRUE(editor.Add());
  EXPECT_EQ(MacroNames(), (Names{u"Macro1", u"Macro3"}));
  ASSERT_TRUE(editor.DeleteCurrent());
  ASSERT_TRUE(editor.DeleteCurrent());
  ASSERT_TRUE(editor.Add());
  EXPECT_EQ(MacroNames(), (Names{u"Macro1"}));
}

// The new id is the lowest unused one from 1 up. For example, {1, 3} gives 2, {2, 3} gives 1, and
// {5, 1, 101} gives 2.
TEST_F(EditorTest, ANewMacroGetsTheLowestFreeIdAndIsCurrentNewAndEmpty) {
  const struct {
    std::vector<uint16_t> ids;
    uint16_t expected;
  } cases[] = {{{}, 1}, {{1, 3}, 2}, {{2, 3}, 1}, {{1, 2}, 3}, {{5, 1, 101}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ids));
    MacroList loaded;
    for (const uint16_t id : c.ids)
      loaded.push_back(Named(u"M" + std::u16string(1, char16_t(u'a' + id % 26)), id, 2));
    LoadWith(loaded);
    ASSERT_TRUE(editor.Add());
    const MacroRecord& added = editor.Macros().back();
    EXPECT_EQ(added.id, c.expected);
    EXPECT_EQ(added.new_flag, 1u);
    EXPECT_EQ(added.cycles, 1);
    // The new macro is appended, so its index equals the number of loaded macros.
    EXPECT_EQ(editor.Current(), static_cast<int>(c.ids.size()));
    EXPECT_TRUE(editor.Actions().empty());
    EXPECT_TRUE(editor.Controls().action_buttons);
    EXPECT_TRUE(editor.Modified());
  }
}

// At kMaxMacros, Add shows the limit message, returns false and leaves the list and the modified
// state unchanged.
TEST_F(EditorTest, AtAHundredMacrosAddSaysSoAndAddsNothing) {
  MacroList full;
  for (uint16_t id = 1; id <= kMaxMacros; ++id)
    full.push_back(Named(u"m", id));
  LoadWith(full);
  EXPECT_FALSE(editor.Add());
  EXPECT_EQ(editor.Macros().size(), 100u);
  EXPECT_EQ(prompter.messages, std::vector<QString>{u"The maximum number of macro: 100   "_s});
  EXPECT_FALSE(editor.Modified());
}

// Loading takes the edit copy's macros with new_flag cleared and selects nothing, so the action
// buttons stay off.
TEST_F(EditorTest, LoadingCopiesTheEditCopysMacrosWithTheirNewFlagsCleared) {
  MacroRecord pending = Named(u"Pending", 4);
  pending.new_flag = 1;
  LoadWith({Named(u"A", 1, 4), pending});
  EXPECT_EQ(editor.Macros().size(), 2u);
  EXPECT_EQ(editor.Macros()[1].new_flag, 0u);
  EXPECT_EQ(editor.Current(), -1);
  EXPECT_FALSE(editor.Controls().action_buttons);

  // Added macros live only in the editor until ApplyMacroList writes the list back.
  ASSERT_TRUE(editor.Add());
  EXPECT_EQ(EditCopyMacros().size(), 2u) << "nothing reaches the edit copy before Apply";
}

// SelectById picks the macro with that id. An id of 0, or one that no macro has, falls back to the
// first macro.
TEST_F(EditorTest, SelectByIdPicksTheKeysMacroOrTheFirst) {
  LoadWith({Named(u"A", 3, 2), Named(u"B", 7, 4)});
  editor.SelectById(7);
  EXPECT_EQ(editor.Current(), 1);
  EXPECT_EQ(editor.Actions().size(), 4u);
  editor.SelectById(0);
  EXPECT_EQ(editor.Current(), 0);
  editor.SelectById(99);
  EXPECT_EQ(editor.Current(), 0);
  EXPECT_FALSE(editor.Modified()) << "showing the page changes nothing";
  ASSERT_TRUE(editor.Switch(1));
  EXPECT_TRUE(editor.Modified()) << "the key will play another macro";
}

// The question is asked only when a key assignment plays the macro's id and the macro is not new.
// A No answer keeps the macro. A new macro that only reused a referenced id is deleted without
// asking.
TEST_F(EditorTest, DeletingAMacroThatKeysPlayAsksFirst) {
  const struct {
    const char* what;
    bool referenced;
    bool is_new;
    bool answer;
    bool asked;
    bool deleted;
  } cases[] = {
      {"referenced, Yes", true, false, true, true, true},
      {"referenced, No", true, false, false, true, false},
      {"not referenced", false, false, false, false, true},
      {"new macro with a referenced id", true, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The settings image is reset in each case so that a reference assigned in an earlier case
      // does not carry over.
      std::lock_guard lock(edit.mutex());
      edit.data().image = assign::SettingsImage();
    }
    // The reference sits in the fourth block, which no on-board profile shows.
    if (c.referenced) Assign(3, 0x1E, 2);
    LoadWith(c.is_new ? MacroList{Named(u"One", 1)}
                      : MacroList{Named(u"One", 1), Named(u"Two", 2)});
    if (c.is_new) {
      ASSERT_TRUE(editor.Add());  // gets id 2
    }
    editor.SelectById(2);
    // The prompter is reset so that each case counts only its own questions.
    prompter = {};
    prompter.answers = {c.answer};

    EXPECT_EQ(editor.DeleteCurrent(), c.deleted);
    EXPECT_EQ(prompter.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(prompter.questions[0],
                u"Detect some key points to set this macro, \n  really need to remove this "
                u"macro?  "_s);
    }
    EXPECT_EQ(editor.Macros().size(), c.deleted ? 1u : 2u);
    // After deleting index 1 the previous macro, index 0, becomes current. When the deletion is
    // refused, index 1 stays current.
    EXPECT_EQ(editor.Current(), c.deleted ? 0 : 1) << "the previous macro becomes current";
    EXPECT_EQ(RecordOf(3, 0x1E).kind, c.referenced ? assign::kKindMacro : assign::kKindDefault)
        << "the keys are only set back by Apply";
  }
}

// With the last macro gone, nothing is selected, the action list is empty and a further
// DeleteCurrent fails.
TEST_F(EditorTest, DeletingTheOnlyMacroLeavesNoneSelectedAndTheActionButtonsOff) {
  LoadWith({Named(u"Only", 1, 4)});
  editor.SelectById(1);
  ASSERT_TRUE(editor.DeleteCurrent());
  EXPECT_EQ(editor.Current(), -1);
  EXPECT_TRUE(editor.Actions().empty());
  EXPECT_FALSE(editor.Controls().action_buttons);
  EXPECT_FALSE(editor.DeleteCurrent()) << "nothing left to delete";
}

// Renaming with an empty list creates macro id 1, marked new and current. Names may repeat and are
// cut to 249 units.
TEST_F(EditorTest, RenameChangesTheCurrentMacroOrMakesTheFirstOne) {
  LoadWith({});
  ASSERT_TRUE(editor.Rename(u"Combo"));
  ASSERT_EQ(editor.Macros().size(), 1u);
  EXPECT_EQ(editor.Macros()[0].id, 1);
  EXPECT_EQ(editor.Macros()[0].new_flag, 1u);
  EXPECT_EQ(editor.Current(), 0);

  ASSERT_TRUE(editor.Rename(u"Combo 2"));
  ASSERT_TRUE(editor.Add());
  ASSERT_TRUE(editor.Rename(u"Combo 2"));  // names need not be unique
  EXPECT_EQ(MacroNames(), (Names{u"Combo 2", u"Combo 2"}));

  ASSERT_TRUE(editor.Rename(QString(300, u'x')));
  EXPECT_EQ(editor.Macros()[1].name.size(), 249u);
}

// Cycles and delays are kept per macro across switches. Switching clears the action selection, and
// an index past the list is refused.
TEST_F(EditorTest, SwitchingKeepsTheEditsOfEachMacro) {
  LoadWith({Named(u"A", 1, 2), Named(u"B", 2, 2)});
  editor.SelectById(1);
  EXPECT_EQ(editor.SetCyclesText(u"9"), u"9"_s);
  ASSERT_TRUE(editor.SetDelayText(0, u"500").has_value());
  ASSERT_TRUE(editor.Switch(1));
  EXPECT_EQ(editor.Cycles(), 1);
  EXPECT_EQ(editor.SelectedAction(), -1);
  ASSERT_TRUE(editor.Switch(0));
  EXPECT_EQ(editor.Cycles(), 9);
  EXPECT_EQ(editor.Actions()[0].delay_ms, 500);
  EXPECT_FALSE(editor.Switch(2));
}

// The typed cycles are parsed and clamped to 1..255, and an empty entry counts as 1. The returned
// text is what the field then shows.
TEST_F(EditorTest, TheCyclesFieldStaysWithinOneTo255) {
  const struct {
    const char16_t* typed;
    const char16_t* shown;
    int cycles;
  } cases[] = {{u"17", u"17", 17},
               {u"0", u"1", 1},
               {u"-3", u"1", 1},
               {u"256", u"255", 255},
               {u"99999999999999", u"255", 255},
               {u"", u"1", 1},
               {u"255", u"255", 255}};
  LoadWith({Named(u"A", 1)});
  editor.SelectById(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
    EXPECT_EQ(editor.SetCyclesText(c.typed), QString::fromUtf16(c.shown));
    EXPECT_EQ(editor.Cycles(), c.cycles);
    EXPECT_EQ(editor.Macros()[0].cycles, c.cycles);
  }
}

// A typed delay is clamped to 0..40000 ms, with a message when it falls outside, and rounded down
// to a multiple of 10 (12345 gives 12340, 7 gives 0). Text that is not a number leaves the delay
// unchanged.
TEST_F(EditorTest, ATypedDelayIsKeptWithinRangeAndRoundedDownToTenMs) {
  const struct {
    const char16_t* typed;
    int delay;
    const char16_t* message;  // nullptr: none
  } cases[] = {
      {u"12345", 12340, nullptr},
      {u"50000", 40000, u"Maximum delay time is: 40000(ms) "},
      {u"40000", 40000, nullptr},
      {u"7", 0, nullptr},
      {u"99999999999999999999", 40000, u"Maximum delay time is: 40000(ms) "},
      {u"-20", 0, u"Minimum delay time is: 0(ms) "},
      {u"", 770, nullptr},  // no number: the delay stays
      {u"12a", 770, nullptr},
  };
  LoadWith({Named(u"A", 1, 2)});
  editor.SelectById(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
    // Each case starts from a delay of 770 so that the cases which leave the delay unchanged can
    // be seen.
    ASSERT_EQ(editor.SetDelayText(0, u"770"), 770);
    prompter = {};
    EXPECT_EQ(editor.SetDelayText(0, c.typed), c.delay);
    EXPECT_EQ(editor.Actions()[0].delay_ms, c.delay);
    EXPECT_EQ(editor.RowText(0).delay, QString::number(c.delay));
    EXPECT_EQ(prompter.messages, c.message ? std::vector<QString>{QString::fromUtf16(c.message)}
                                           : std::vector<QString>{});
  }
  // An action index past the list gives nullopt.
  EXPECT_EQ(editor.SetDelayText(2, u"10"), std::nullopt);
}

TEST_F(EditorTest, KeyAndDirectionCellsEditTheAction) {
  LoadWith({Named(u"A", 1, 2)});
  editor.SelectById(1);
  // A press row shows a down arrow, and a release row shows an up arrow indented by two spaces.
  EXPECT_EQ(editor.RowText(0).direction, u"↓"_s);
  EXPECT_EQ(editor.RowText(1).direction, u"  ↑"_s);

  const int position = keys::ListPositionOf(0x030);  // B
  // SetActionKey takes a position in the key list, not a key code, which is why ListPositionOf
  // converts B first.
  ASSERT_TRUE(editor.SetActionKey(1, position));
  ASSERT_TRUE(editor.SetActionDirection(1, Direction::kPress));
  EXPECT_EQ(editor.Actions()[1], Press(0x030, 10));
  EXPECT_EQ(editor.RowText(1).key, keys::KeyName(0x030));

  EXPECT_FALSE(editor.SetActionKey(1, 500)) << "no key at that position";
  EXPECT_FALSE(editor.SetActionDirection(5, Direction::kPress));
  EXPECT_EQ(editor.Actions()[1], Press(0x030, 10));
}

// Moves are clamped at the ends: they still succeed and leave the order unchanged. The selection
// follows the moved action.
TEST_F(EditorTest, MovesAreClampedAndKeepTheActionSelectedWithItsDelay) {
  // Actions 0..3, each with a delay naming it.
  const auto numbered = [] {
    MacroRecord macro = Named(u"A", 1);
    for (int i = 0; i < 4; ++i)
      macro.actions.push_back(Press(kKeyA, i));
    return macro;
  };
  const struct {
    int selected;
    MoveTarget target;
    std::vector<int> order;
    int now_selected;
  } cases[] = {
      {2, MoveTarget::kTop, {2, 0, 1, 3}, 0},  {2, MoveTarget::kUp, {0, 2, 1, 3}, 1},
      {2, MoveTarget::kDown, {0, 1, 3, 2}, 3}, {1, MoveTarget::kBottom, {0, 2, 3, 1}, 3},
      {0, MoveTarget::kUp, {0, 1, 2, 3}, 0},   {3, MoveTarget::kDown, {0, 1, 2, 3}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selected << " " << static_cast<int>(c.target));
    LoadWith({numbered()});
    editor.SelectById(1);
    editor.SelectAction(c.selected);
    ASSERT_TRUE(editor.MoveSelectedAction(c.target));
    EXPECT_EQ(Delays(), c.order);
    EXPECT_EQ(editor.SelectedAction(), c.now_selected);
  }
  editor.SelectAction(-1);
  // With no action selected, a move returns false.
  EXPECT_FALSE(editor.MoveSelectedAction(MoveTarget::kTop));
}

// Deleting an action clears the selection and keeps the other delays. ClearActions asks first,
// keeps the actions on No, and returns false without asking when the list is empty.
TEST_F(EditorTest, DeleteAndClearActions) {
  LoadWith({Macro(u"A", {Press(kKeyA, 10), Release(kKeyA, 20), Press(kKeyA, 30)}, 1, 1)});
  editor.SelectById(1);
  editor.SelectAction(1);
  ASSERT_TRUE(editor.DeleteSelectedAction());
  EXPECT_EQ(Delays(), (std::vector<int>{10, 30})) << "the other delays stay";
  EXPECT_EQ(editor.SelectedAction(), -1);
  EXPECT_FALSE(editor.DeleteSelectedAction());

  prompter.answers = {false, true};
  EXPECT_FALSE(editor.ClearActions());
  EXPECT_EQ(editor.Actions().size(), 2u);
  EXPECT_TRUE(editor.ClearActions());
  EXPECT_TRUE(editor.Actions().empty());
  EXPECT_EQ(prompter.questions,
            std::vector<QString>(2, u"Really need to clear the macro action? "_s));
  EXPECT_FALSE(editor.ClearActions()) << "an empty list asks nothing";
  EXPECT_EQ(prompter.questions.size(), 2u);
}

// Recording needs a selected macro, and while it runs every change to the macro list is refused.
// Starting a delay edit ends the recording and enables the list again.
TEST_F(EditorTest, WhileRecordingTheMacroListTakesNoChanges) {
  LoadWith({Named(u"A", 1, 2), Named(u"B", 2)});
  EXPECT_FALSE(editor.StartRecording()) << "no macro selected";
  editor.SelectById(1);
  ASSERT_TRUE(editor.StartRecording());
  EXPECT_FALSE(editor.Controls().macro_list);
  EXPECT_FALSE(editor.Add());
  EXPECT_FALSE(editor.Switch(1));
  EXPECT_FALSE(editor.Rename(u"x"));
  EXPECT_FALSE(editor.DeleteCurrent());
  EXPECT_EQ(MacroNames(), (Names{u"A", u"B"}));

  EXPECT_TRUE(editor.BeginDelayEdit(0)) << "a delay edit stops the recording";
  EXPECT_FALSE(editor.Recording());
  EXPECT_TRUE(editor.Controls().macro_list);
}

}  // namespace
}  // namespace tarvik::macros
