/*
 * Holds the two pure rules of the Key page's hooks: what the thread hook passes, swallows or
 * takes, and which desktop virtual keys become key codes.
 */
#include "assign/key_capture.h"

namespace tarvik::assign {

namespace {
constexpr keys::KeyCode kPrintScreen = 0x137;
}  // namespace

CaptureVerdict ThreadHookVerdict(keys::KeyCode code, KeyPhase phase) {
  if (code == 0 || keys::IsMediaKey(code)) return CaptureVerdict::kPass;
  if (phase == KeyPhase::kFirstPress || code == kPrintScreen) return CaptureVerdict::kTake;
  return CaptureVerdict::kSwallow;
}

keys::KeyCode DesktopHookKey(uint8_t virtual_key) {
  switch (virtual_key) {
    case 0x5B:
      return 0x15B;
    case 0x5C:
      return 0x15C;
    case 0x5D:
      return 0x15D;
    default:
      // Zero tells the desktop hook to let the event pass.
      return 0;
  }
}

}  // namespace tarvik::assign
