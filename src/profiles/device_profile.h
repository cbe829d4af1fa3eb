// The keyboard's current on-board profile, cached: known from the first successful read or
// write until the keyboard goes away (the session sets the cache to -1) or a write fails.
#pragma once

#include <atomic>

#include "device/keyboard_commands.h"

namespace tarvik::profiles {

// SetDeviceProfile's result for a negative profile: nothing was sent.
inline constexpr int kBadProfile = -202;

class DeviceProfile {
 public:
  // cache: the session's cached device profile, -1 = unknown.
  DeviceProfile(device::KeyboardCommands& commands, std::atomic<int>& cache)
      : commands_(commands), cache_(cache) {}

  // The cached profile when known; else byte 10 of the block read now (0..255), or -1 when
  // the read fails.
  [[nodiscard]] int GetDeviceProfile();
  // Makes p the keyboard's profile: read the block, set byte 10, write it back (without a
  // BeginTransfer/EndTransfer group). p < 0 sends nothing and gives kBadProfile; a failed read
  // changes nothing; a failed write leaves the profile unknown. device::kOk, or the failing read's
  // or write's result.
  [[nodiscard]] int SetDeviceProfile(int p);

 private:
  device::KeyboardCommands& commands_;
  std::atomic<int>& cache_;
};

// The main window's side of the profile buttons (FUNC_PROFILE1..3, ids 1135..1137).
class ProfileButtons {
 public:
  virtual ~ProfileButtons() = default;
  // Shows button p as selected and the other two as not selected.
  virtual void ShowSelected(int p) = 0;
  virtual void SetCurrentProfile(int p) = 0;
  // Lighting: read the state for profile p, reload the user modes, refresh, end lighting mode.
  virtual void ChangeLightingProfile(int p) = 0;
  // Asks the scene-mode switch to move the keyboard to p; false when it refuses.
  virtual bool SwitchScene(int p) = 0;
  virtual void RedrawKeyButtons() = 0;
};

inline constexpr int kProfileButtonIds[3] = {1135, 1136, 1137};

// Brings the current profile and the buttons in line with the keyboard; a profile that
// cannot be read changes nothing.
void SyncProfileButtons(DeviceProfile& device, ProfileButtons& buttons);

// The profile button for profile p was pressed. device_profile: the keyboard's profile as the
// caller knows it, -1 when not known (the window passes the cached one, since asking the
// keyboard could hold it); the profile already in force asks for no switch.
void OnProfileButton(int p, int device_profile, ProfileButtons& buttons);

}  // namespace tarvik::profiles
