/*
 * Gathers what a keyboard transfer needs from the attached keyboard. It checks that a device is
 * present, reads the configuration block for the macro capacity, then tries to read the default
 * layout. A failed layout read keeps the compiled-in layout instead of failing.
 */
#include "keyboard_target.h"

#include "device/device_result.h"
#include "profiles/config_block.h"

namespace tarvik::ctl {

std::optional<assign::KeyboardTarget> ReadKeyboardTarget(device::DeviceLink& link,
                                                         std::string* error) {
  // error must not be null; it is written only on the two failure paths.
  if (link.DeviceCount() <= 0) {
    *error = "no keyboard attached";
    return std::nullopt;
  }
  profiles::ConfigBlock config{};
  const int result = link.commands().ReadConfigBlock(config);
  if (result != device::kOk) {
    *error = std::string("cannot read the configuration block: ") + device::DescribeResult(result);
    return std::nullopt;
  }
  assign::KeyboardTarget target{link.commands(), profiles::MacroCapacityOf(config),
                                assign::kCompiledDefaultLayout};
  assign::DefaultLayoutBytes layout{};
  if (link.commands().ReadDefaultLayout(layout) == device::kOk) target.layout = layout;
  return target;
}

}  // namespace tarvik::ctl
