// Starting the device link as the program does at start-up.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "device/device_link.h"
#include "device/device_session.h"

namespace tarvik::device {

struct RunningDeviceLink {
  std::unique_ptr<DeviceLink> link;
  std::unique_ptr<DeviceSession> session;  // declared last, so destroyed first: it uses the link
};

// Loads libQuellin.so from folder and starts the session. When the library cannot be used
// (missing, an export missing, Init fails) the process ends here with exit code 0 and no
// message: without the library there is nothing the program can do.
RunningDeviceLink StartDeviceLink(MainWindowSink& sink, std::atomic<bool>& auto_open,
                                  const std::string& folder);

}  // namespace tarvik::device
