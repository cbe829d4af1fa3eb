// Opens the device link the way the program does, for one command-line operation.
#pragma once

#include <memory>
#include <string>

#include "device/device_link.h"

namespace tarvik::ctl {

// Loads libQuellin.so from tarvikctl's folder and registers for replies. Null, with a reason
// in *error, when the library cannot be used or QUELLIN_TRACE names a file that cannot be
// opened. With --verbose the library's frame trace goes to standard error instead.
std::unique_ptr<device::DeviceLink> OpenLink(std::string* error);

}  // namespace tarvik::ctl
