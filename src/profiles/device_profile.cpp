/*
 * Reads and writes the keyboard's on-board profile through the session's shared cache, and keeps
 * the main window's profile buttons in line with it.
 */
#include "profiles/device_profile.h"

#include "device/device_result.h"
#include "profiles/config_block.h"

namespace tarvik::profiles {

int DeviceProfile::GetDeviceProfile() {
  const int cached = cache_.load();
  // Any value other than -1 is returned without asking the keyboard.
  if (cached != -1) return cached;
  ConfigBlock block{};
  if (commands_.ReadConfigBlock(block) != device::kOk) return -1;
  // The raw byte is cached and may exceed 2. SyncProfileButtons ignores such values.
  cache_.store(block[kConfigProfileByte]);
  return block[kConfigProfileByte];
}

int DeviceProfile::SetDeviceProfile(int p) {
  if (p < 0) return kBadProfile;
  ConfigBlock block{};
  if (const int read = commands_.ReadConfigBlock(block); read != device::kOk) return read;
  block[kConfigProfileByte] = static_cast<uint8_t>(p);
  const int written = commands_.WriteConfigBlock(block);
  // A failed write leaves -1, so the next GetDeviceProfile reads the keyboard again.
  cache_.store(written == device::kOk ? p : -1);
  return written;
}

void SyncProfileButtons(DeviceProfile& device, ProfileButtons& buttons) {
  const int p = device.GetDeviceProfile();
  // A failed read (-1) or a byte above 2 leaves the buttons and the current profile as they are.
  if (p < 0 || p > 2) return;
  buttons.ShowSelected(p);
  buttons.SetCurrentProfile(p);
}

void OnProfileButton(int p, int device_profile, ProfileButtons& buttons) {
  buttons.SetCurrentProfile(p);
  buttons.ChangeLightingProfile(p);
  // The lighting profile changes even when no switch is needed.
  if (device_profile == p) return;
  // Selection and redraw follow only a switch that was accepted.
  if (!buttons.SwitchScene(p)) return;
  buttons.ShowSelected(p);
  buttons.RedrawKeyButtons();
}

}  // namespace tarvik::profiles
