/*
 * Sends one converted key event to the macro recorder while it records, else to the assignment
 * editor while it captures. A recording takes priority, and when neither is watching the event
 * passes.
 */
#include "assign/key_hook_routing.h"

namespace tarvik::assign {

KeyPhase PhaseOf(const platform::HookEvent& event) {
  if (platform::IsRelease(event)) return KeyPhase::kRelease;
  return platform::IsAutoRepeat(event) ? KeyPhase::kRepeat : KeyPhase::kFirstPress;
}

bool RouteHookEvent(const platform::HookEvent& event, AssignmentEditor* capture,
                    macros::MacroRecorder* recorder) {
  if (recorder != nullptr && recorder->Recording()) {
    // The recorder passes on what is not a Win key, so a Win key is recorded once.
    if (recorder->OnWinKeyEvent(event.virtual_key, !platform::IsRelease(event))) return true;
    return recorder->OnKeyEvent(event.virtual_key, event.key_data);
  }
  if (capture != nullptr && capture->capturing()) {
    // Only events the desktop hook would see are offered as desktop keys. Those, when not taken,
    // and all others go through the thread-hook rule, where only a pass verdict lets the event
    // continue.
    if (platform::LowLevelHookKey(event) && capture->OnDesktopKeyEvent(event.virtual_key))
      return true;
    const keys::KeyCode code = keys::KeyCodeFromHookEvent(event.virtual_key, event.key_data);
    return capture->OnKeyEvent(code, PhaseOf(event)) != CaptureVerdict::kPass;
  }
  return false;
}

}  // namespace tarvik::assign
