// The macro editor's list going into the edit copy: key assignments that play macros are
// checked against it first.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "macros/macro_references.h"

namespace tarvik::macros {
namespace {

using testing::EditorTest;
using testing::Named;
using Positions = std::vector<RecordPosition>;

constexpr int kKeyA = 0x1E;

TEST_F(EditorTest, ApplyResetsKeysOfADeletedMacroWhoseIdANewMacroTookOver) {
  Assign(0, kKeyA, 2);
  LoadWith({Named(u"One", 1), Named(u"Two", 2)});
  editor.SelectById(2);
  prompter.answers = {true};
  ASSERT_TRUE(editor.DeleteCurrent());
  ASSERT_TRUE(editor.Add());
  ASSERT_EQ(editor.Macros().back().id, 2);

  const MacroListApplied applied = editor.ApplyMacroList();
  EXPECT_EQ(applied.reset, (Positions{{0, kKeyA}}));
  EXPECT_EQ(RecordOf(0, kKeyA).kind, assign::kKindDefault);
  EXPECT_FALSE(editor.Modified());
}

TEST_F(EditorTest, ApplyFixesEveryBlocksMacroKeysAgainstTheList) {
  Assign(0, 0x10, 0);  // value 0: plays the first macro
  Assign(1, 0x11, 5);  // a macro that stays
  Assign(2, 0x12, 9);  // no such macro
  Assign(3, 0x13, 9);
  {
    std::lock_guard lock(edit.mutex());
    edit.data().image.SetRecord(3, 0x14, {assign::kKindKey, 0, 9, 0, 0});  // not a macro key
  }
  LoadWith({Named(u"Five", 5, 2), Named(u"Six", 6)});

  const MacroListApplied applied = editor.ApplyMacroList();
  EXPECT_EQ(applied.retargeted, (Positions{{0, 0x10}}));
  EXPECT_EQ(applied.reset, (Positions{{2, 0x12}, {3, 0x13}}));
  EXPECT_EQ(RecordOf(0, 0x10), (assign::KeyAssignment{assign::kKindMacro, 1, 5, 0, 0}));
  EXPECT_EQ(RecordOf(1, 0x11).value, 5u);
  EXPECT_EQ(RecordOf(2, 0x12).kind, assign::kKindDefault);
  EXPECT_EQ(RecordOf(3, 0x14).kind, assign::kKindKey);
}

TEST_F(EditorTest, WithNoMacrosLeftEveryMacroKeyIsReset) {
  Assign(0, 0x10, 0);
  Assign(1, 0x11, 1);
  LoadWith({Named(u"One", 1)});
  editor.SelectById(1);
  prompter.answers = {true};
  ASSERT_TRUE(editor.DeleteCurrent());

  const MacroListApplied applied = editor.ApplyMacroList();
  EXPECT_EQ(applied.reset, (Positions{{0, 0x10}, {1, 0x11}}));
  EXPECT_TRUE(applied.retargeted.empty());
  EXPECT_TRUE(EditCopyMacros().empty());
}

TEST_F(EditorTest, AppliedMacrosAreNoLongerNewSoKeysGivenThemLaterStay) {
  LoadWith({});
  ASSERT_TRUE(editor.Add());
  ASSERT_TRUE(editor.SetCyclesText(u"3") == u"3");
  (void)editor.ApplyMacroList();
  const MacroList stored = EditCopyMacros();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].new_flag, 0u);
  EXPECT_EQ(stored[0].cycles, 3);
  EXPECT_EQ(editor.Macros()[0].new_flag, 0u);

  // The dialog's Apply gives the key its macro after the list went in; the next Apply keeps it.
  Assign(0, kKeyA, stored[0].id);
  EXPECT_TRUE(editor.ApplyMacroList().reset.empty());
  EXPECT_EQ(RecordOf(0, kKeyA).kind, assign::kKindMacro);
}

TEST_F(EditorTest, ApplyStopsARecording) {
  LoadWith({Named(u"One", 1)});
  editor.SelectById(1);
  ASSERT_TRUE(editor.StartRecording());
  (void)editor.ApplyMacroList();
  EXPECT_FALSE(editor.Recording());
}

}  // namespace
}  // namespace tarvik::macros
