// Where a key event goes while the key assignment dialog watches the keyboard, in the order
// the two hooks would see it: a recording takes the Win keys on the desktop hook's path first
// and everything else on the thread hook's; the Key page likewise with Win, Right Win and App.
#pragma once

#include "assign/assignment_editor.h"
#include "macros/macro_recorder.h"
#include "platform/native_key_event.h"

namespace tarvik::assign {

// True when the event was swallowed (taken, recorded or held back) and goes no further.
// Either model may be null; each acts only while it watches (recording, capturing).
[[nodiscard]] bool RouteHookEvent(const platform::HookEvent& event, AssignmentEditor* capture,
                                  macros::MacroRecorder* recorder);

// The capture rules' phase of a thread hook event.
[[nodiscard]] KeyPhase PhaseOf(const platform::HookEvent& event);

}  // namespace tarvik::assign
