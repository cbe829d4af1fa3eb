// Switching scene modes against a host that records the steps it is asked for, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_result.h"
#include "profiles/device_profile.h"
#include "profiles/scene_switch.h"
#include "support/recording_prompter.h"
#include "support/sim_link.h"
#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

using Steps = std::vector<std::string>;

// Answers the three state queries from its public flags and records each action as one string in
// steps, so a test can compare the exact order in which SwitchScene drives the host.
class RecordingHost final : public SceneHost {
 public:
  bool EditorOpen() const override { return editor_open; }
  bool ProfileDialogHasUnappliedChanges() const override { return dialog_changes; }
  bool Modified() const override { return modified; }
  void Apply() override { steps.push_back("apply"); }
  void DiscardEdits() override { steps.push_back("discard"); }
  void SelectProfile(int profile) override { steps.push_back("select " + std::to_string(profile)); }
  void MarkProfileDialog(int profile) override {
    steps.push_back("mark " + std::to_string(profile));
  }
  void RefreshKeyButtons() override { steps.push_back("refresh"); }
  void UpdateSceneButton() override { steps.push_back("scene button"); }

  bool editor_open = false;
  bool dialog_changes = false;
  bool modified = false;
  Steps steps;
};

class SceneSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { text::ResetLanguageTexts(); }

  RecordingHost host_;
  testing::RecordingPrompter prompter_;
};

// With nothing pending, the switch selects the profile, marks it in the profile dialog, refreshes
// the key buttons and updates the scene button, asking and showing nothing.
TEST_F(SceneSwitchTest, WithoutPendingChangesSelectsMarksAndRefreshesAskingNothing) {
  EXPECT_TRUE(SwitchScene(2, host_, prompter_));
  EXPECT_EQ(host_.steps, (Steps{"select 2", "mark 2", "refresh", "scene button"}));
  EXPECT_TRUE(prompter_.questions.empty());
  EXPECT_TRUE(prompter_.messages.empty());
}

// Unapplied edits (modified) or unapplied dialog changes each lead to exactly one question, and so
// do both together. Yes applies and no discards, always before the select. None of these cases has
// a "mark" step.
TEST_F(SceneSwitchTest, PendingChangesAskFirstAndApplyOrDiscardBeforeSelecting) {
  const struct {
    bool modified;
    bool dialog_changes;
    bool yes;
    const char* first_step;
  } kCases[] = {
      {true, false, true, "apply"},   {true, false, false, "discard"},
      {false, true, true, "apply"},   {false, true, false, "discard"},
      {true, true, false, "discard"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "modified " << c.modified << ", dialog "
                                      << c.dialog_changes << ", yes " << c.yes);
    // Each case gets a fresh host and prompter, so steps, questions and answers do not carry over
    // from the previous case.
    RecordingHost host;
    host.modified = c.modified;
    host.dialog_changes = c.dialog_changes;
    tarvik::testing::RecordingPrompter prompter;
    prompter.answers = {c.yes};
    EXPECT_TRUE(SwitchScene(1, host, prompter));
    EXPECT_EQ(prompter.questions,
              std::vector<QString>{QStringLiteral("Whether to save the profile settings made?")});
    // The dialog is not marked: its own changes were not applied.
    EXPECT_EQ(host.steps, (Steps{c.first_step, "select 1", "refresh", "scene button"}));
    // The question-open flag must be cleared again once SwitchScene returns.
    EXPECT_FALSE(SceneQuestionOpen());
  }
}

// An open editor refuses the switch before anything else, even with edits pending and even for -1.
// Each attempt shows one message, asks nothing and calls no host step.
TEST_F(SceneSwitchTest, AnOpenEditorRefusesEverySwitchWithTheMessage) {
  host_.editor_open = true;
  host_.modified = true;
  for (const int target : {0, 1, 2, -1}) {
    EXPECT_FALSE(SwitchScene(target, host_, prompter_));
  }
  EXPECT_TRUE(host_.steps.empty());
  EXPECT_TRUE(prompter_.questions.empty());
  ASSERT_EQ(prompter_.messages.size(), 4u);
  EXPECT_EQ(prompter_.messages[0],
            u"When fast switch scene mode, you must first close the editor dialog box.");
}

// A negative target skips both select and mark but still refreshes and updates the scene button;
// with edits pending it still asks first and applies.
TEST_F(SceneSwitchTest, NegativeTargetDealsWithChangesButSelectsNothing) {
  EXPECT_TRUE(SwitchScene(-1, host_, prompter_));
  EXPECT_EQ(host_.steps, (Steps{"refresh", "scene button"}));

  host_.steps.clear();
  host_.modified = true;
  prompter_.answers = {true};
  EXPECT_TRUE(SwitchScene(-1, host_, prompter_));
  EXPECT_EQ(prompter_.questions.size(), 1u);
  EXPECT_EQ(host_.steps, (Steps{"apply", "refresh", "scene button"}));
}

// A prompter whose question, while on screen, lets a second switch through (as a click would
// while the message box runs its loop).
class InterruptedPrompter final : public platform::Prompter {
 public:
  InterruptedPrompter(RecordingHost& host, tarvik::testing::RecordingPrompter& inner)
      : host_(host), inner_(inner) {}
  void ShowMessage(const QString& text) override { inner_.ShowMessage(text); }
  // Records whether SceneQuestionOpen is set while the question is being asked, runs a second
  // switch to profile 0 at that moment, then answers yes to the outer question.
  bool AskYesNo(const QString& /*text*/) override {
    ++questions;
    flag_seen = SceneQuestionOpen();
    // The nested switch uses the inner prompter, so any question it asked would appear in
    // inner_.questions.
    second_switch = SwitchScene(0, host_, inner_);
    return true;
  }
  int questions = 0;
  bool flag_seen = false;
  bool second_switch = false;

 private:
  RecordingHost& host_;
  tarvik::testing::RecordingPrompter& inner_;
};

// The host is still modified during the nested switch, yet because a question is already open that
// switch neither asks nor marks: it selects 0 at once. The outer switch then applies and selects
// 2.
TEST_F(SceneSwitchTest, ASwitchAskedForDuringTheQuestionSwitchesAtOnceWithoutAsking) {
  host_.modified = true;
  InterruptedPrompter prompter(host_, prompter_);
  EXPECT_TRUE(SwitchScene(2, host_, prompter));
  EXPECT_EQ(prompter.questions, 1);
  EXPECT_TRUE(prompter.flag_seen);
  EXPECT_TRUE(prompter.second_switch);
  EXPECT_TRUE(prompter_.questions.empty());
  EXPECT_EQ(host_.steps, (Steps{"select 0", "refresh", "scene button", "apply", "select 2",
                                "refresh", "scene button"}));
  EXPECT_FALSE(SceneQuestionOpen());
}

TEST_F(SceneSwitchTest, SceneButtonNamesTheWorkingFileOrTheDefaultProfile) {
  const QString working = QStringLiteral("/home/user/Documents/Tarvik_Q7M/$Profile0");
  // The caption is the working file's name without its folder, and the tooltip adds the language
  // text's prefix.
  const SceneButtonText known = SceneButton(2, working);
  EXPECT_EQ(known.caption, u"$Profile0");
  EXPECT_EQ(known.tooltip, u"The current contextual  mode: $Profile0");
  // The ".tvk" extension is dropped from the caption.
  EXPECT_EQ(SceneButton(0, QStringLiteral("/data/Work.tvk")).caption, u"Work");

  // A negative profile names the default profile, whatever the working file is.
  const SceneButtonText unknown = SceneButton(-1, working);
  EXPECT_EQ(unknown.caption, u"<Default Profile>");
  EXPECT_EQ(unknown.tooltip, u"The current contextual  mode: <Default Profile>");
}

// The profile buttons with the switch behind them, against the simulated keyboard: the button
// of the profile already in force asks nothing and sends nothing.
class ProfileButtonSwitchTest : public ::testing::Test {
 protected:
  // Only SwitchScene does anything here: it routes the button's switch to the recording host and
  // prompter. The other hooks are empty.
  class Buttons final : public ProfileButtons {
   public:
    Buttons(SceneHost& host, platform::Prompter& prompter) : host_(host), prompter_(prompter) {}
    void ShowSelected(int) override {}
    void SetCurrentProfile(int) override {}
    void ChangeLightingProfile(int) override {}
    bool SwitchScene(int p) override { return profiles::SwitchScene(p, host_, prompter_); }
    void RedrawKeyButtons() override {}

   private:
    SceneHost& host_;
    platform::Prompter& prompter_;
  };

  void SetUp() override {
    ASSERT_TRUE(link_.ready()) << link_.sim().error();
    text::ResetLanguageTexts();
    // With modified set, any switch that gets through must ask a question, so an empty question
    // list shows that SwitchScene was never reached.
    host_.modified = true;
  }

  tarvik::testing::SimLink link_;
  // This cache is shared with device_ and starts at -1.
  std::atomic<int> cache_{-1};
  DeviceProfile device_{link_.commands(), cache_};
  RecordingHost host_;
  tarvik::testing::RecordingPrompter prompter_;
  Buttons buttons_{host_, prompter_};
};

TEST_F(ProfileButtonSwitchTest, TheCurrentProfilesButtonAsksNothing) {
  ASSERT_EQ(device_.SetDeviceProfile(1), device::kOk);
  const std::size_t sent = link_.CommandsSent().size();
  // Pressing the button of the profile the keyboard already has asks nothing, calls no host step
  // and sends no further command.
  OnProfileButton(1, device_.GetDeviceProfile(), buttons_);
  EXPECT_TRUE(prompter_.questions.empty());
  EXPECT_TRUE(host_.steps.empty());
  EXPECT_EQ(link_.CommandsSent().size(), sent);

  prompter_.answers = {false};
  // A different profile with the answer no goes through the switch: discard, then select, with no
  // mark.
  OnProfileButton(2, device_.GetDeviceProfile(), buttons_);
  EXPECT_EQ(prompter_.questions.size(), 1u);
  EXPECT_EQ(host_.steps, (Steps{"discard", "select 2", "refresh", "scene button"}));
}

}  // namespace
}  // namespace tarvik::profiles
