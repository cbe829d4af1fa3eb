// Switching the keyboard to another on-board profile (a scene mode, as the program calls it):
// the refusal while an editor is open, the question about unsaved changes, and the scene
// button's caption and tooltip. No widgets: the main window is reached through SceneHost.
#pragma once

#include <QString>

#include "platform/prompter.h"

namespace tarvik::profiles {

// Scene i is on-board profile i.
inline constexpr int kSceneCount = 3;

// The main window's side of a switch. Window thread.
//
// The queries answer at once. The steps are requests: SwitchScene makes them in the order
// listed here (each one at most once), and the host must carry them out in the order they were
// made. Steps that need the keyboard (Apply, the reload of DiscardEdits, SelectProfile) are
// queued on the keyboard worker and the call returns at once; a window step (RefreshKeyButtons,
// UpdateSceneButton) runs after the keyboard work requested before it has finished, so it
// shows the profile the switch selected. MarkProfileDialog may run at once.
class SceneHost {
 public:
  virtual ~SceneHost() = default;

  // The key assignment dialog (with its macro editor) is open.
  [[nodiscard]] virtual bool EditorOpen() const = 0;
  // The profile dialog is open and holds changes that were not applied.
  [[nodiscard]] virtual bool ProfileDialogHasUnappliedChanges() const = 0;
  // The main window's modified state: the edit copy holds what the keyboard does not.
  [[nodiscard]] virtual bool Modified() const = 0;

  // The main window's Apply (its button 1006): the edit copy to the working file and the keys
  // of the profile the edits were made in (the one in force before this switch) to the keyboard.
  virtual void Apply() = 0;
  // Clears the modified state; then, when the keyboard's profile is known, the edit copy is
  // loaded again from the working file, which drops the unsaved edits (DiscardEdits in
  // discard_edits.h, on the keyboard worker).
  virtual void DiscardEdits() = 0;
  // Makes profile the keyboard's on-board profile (SetDeviceProfile). Never negative.
  virtual void SelectProfile(int profile) = 0;
  // When the profile dialog is open: its row `profile` is checked and it has no unapplied
  // changes.
  virtual void MarkProfileDialog(int profile) = 0;
  // The key buttons show the assignments of the keyboard's current profile.
  virtual void RefreshKeyButtons() = 0;
  // The scene button's caption and tooltip from the keyboard's current profile (SceneButton).
  virtual void UpdateSceneButton() = 0;
};

// Switches the keyboard to on-board profile `target`:
//  - an editor open: PROFILE_SEELCT_PROMPT2 is shown and nothing changes (false);
//  - unsaved changes (main window or profile dialog): the question PROFILE_SELECT_PROMPT (No
//    by default) unless one is on screen already; Yes applies, No discards the edits; then the
//    profile is selected;
//  - otherwise the profile is selected and the profile dialog marks it;
// then the key buttons and the scene button are refreshed (true). A negative target (the
// keyboard's profile was unknown to the caller) runs the checks and the question and selects
// nothing.
[[nodiscard]] bool SwitchScene(int target, SceneHost& host, platform::Prompter& prompter);

// True while a switch's save question is on screen, in any window of the process. A switch
// asked for meanwhile asks nothing and switches at once.
[[nodiscard]] bool SceneQuestionOpen();

struct SceneButtonText {
  QString caption;
  QString tooltip;
};

// The scene button's texts: the working file's name without folder and extension when the
// keyboard's profile is known (profile >= 0), else DEFAULT_PROFILE_NAME; the tooltip is
// PROFILE_TIP followed by the caption.
[[nodiscard]] SceneButtonText SceneButton(int profile, const QString& working_file);

}  // namespace tarvik::profiles
