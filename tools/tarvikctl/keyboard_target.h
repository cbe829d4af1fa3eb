// What the file-transfer commands need of the attached keyboard.
#pragma once

#include <optional>
#include <string>

#include "assign/keyboard_transfer.h"
#include "device/device_link.h"

namespace tarvik::ctl {

// Reads the configuration block (for the macro capacity) and the default layout (the
// compiled-in one when that read fails, as the program does). nullopt with a reason when no
// keyboard answers.
std::optional<assign::KeyboardTarget> ReadKeyboardTarget(device::DeviceLink& link,
                                                         std::string* error);

}  // namespace tarvik::ctl
