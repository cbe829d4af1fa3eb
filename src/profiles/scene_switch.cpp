#include "profiles/scene_switch.h"

#include <QFileInfo>
#include <atomic>
#include <optional>

#include "text/language_texts.h"

namespace tarvik::profiles {
namespace {

std::atomic<bool> question_open{false};

// Holds the question flag while its owner's question is on screen. Only the switch that set
// the flag clears it, so a second switch asked for meanwhile cannot let a third ask again.
class QuestionFlag {
 public:
  QuestionFlag() : owner_(!question_open.exchange(true)) {}
  ~QuestionFlag() {
    if (owner_) question_open.store(false);
  }
  QuestionFlag(const QuestionFlag&) = delete;
  QuestionFlag& operator=(const QuestionFlag&) = delete;

  bool owner() const { return owner_; }

 private:
  bool owner_;
};

// The save question: Yes (true) or No, or nothing when another switch's question is on screen.
std::optional<bool> AskToSave(platform::Prompter& prompter) {
  const QuestionFlag flag;
  if (!flag.owner()) return std::nullopt;
  return prompter.AskYesNo(text::Text("PROFILE_SELECT_PROMPT"));
}

}  // namespace

bool SwitchScene(int target, SceneHost& host, platform::Prompter& prompter) {
  if (host.EditorOpen()) {
    prompter.ShowMessage(text::Text("PROFILE_SEELCT_PROMPT2"));
    return false;
  }
  if (host.ProfileDialogHasUnappliedChanges() || host.Modified()) {
    if (const std::optional<bool> save = AskToSave(prompter)) {
      if (*save) {
        host.Apply();
      } else {
        host.DiscardEdits();
      }
    }
    if (target >= 0) host.SelectProfile(target);
  } else if (target >= 0) {
    host.SelectProfile(target);
    host.MarkProfileDialog(target);
  }
  host.RefreshKeyButtons();
  host.UpdateSceneButton();
  return true;
}

bool SceneQuestionOpen() {
  return question_open.load();
}

SceneButtonText SceneButton(int profile, const QString& working_file) {
  SceneButtonText texts;
  texts.caption = profile >= 0 ? QFileInfo(working_file).completeBaseName()
                               : text::Text("DEFAULT_PROFILE_NAME");
  texts.tooltip = text::Text("PROFILE_TIP") + texts.caption;
  return texts;
}

}  // namespace tarvik::profiles
