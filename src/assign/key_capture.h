// Which key events the Key page of the assignment dialog takes while it waits for a key.
// Two hooks watch the keyboard there: one on the dialog's thread, which sees every key event
// turned into a key code, and one for the whole desktop, which keeps the Win and App keys
// from opening the start menu or the context menu.
#pragma once

#include <cstdint>

#include "keys/key_codes.h"

namespace tarvik::assign {

enum class KeyPhase {
  kFirstPress,  // a press that is not an auto-repeat
  kRepeat,      // an auto-repeated press
  kRelease,
};

enum class CaptureVerdict {
  kPass,     // the event goes on to the system: nothing is taken
  kSwallow,  // the event goes no further and nothing is taken
  kTake,     // the key is taken, and the event goes no further
};

// The thread hook's rule. Media keys and code 0 pass, so media keys keep working while the
// page is open; every other event is swallowed and the key taken on its first press only,
// except Print Screen, whose press is never reported: it is taken on any event.
[[nodiscard]] CaptureVerdict ThreadHookVerdict(keys::KeyCode code, KeyPhase phase);

// The desktop hook's rule: a press or release of Win (virtual key 0x5B), Right Win (0x5C) or
// App (0x5D) is taken as 0x15B, 0x15C or 0x15D; 0 for every other virtual key (it passes).
[[nodiscard]] keys::KeyCode DesktopHookKey(uint8_t virtual_key);

}  // namespace tarvik::assign
