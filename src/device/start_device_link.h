// Starting the device link as the program does at start-up.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "device/device_link.h"
#include "device/device_session.h"

namespace tarvik::device {

struct RunningDeviceLink {
  std::unique_ptr<DeviceLink> link;
  std::unique_ptr<DeviceSession> session;  // declared last, so destroyed first: it uses the link
};

// Loads libQuellin.so from folder and starts the session. Nothing when the library cannot be
// used (missing, an export missing, Init fails) or refuses the registrations; *error then says
// why in one English sentence. Without the library there is nothing the program can do: its
// main reports the reason and ends.
[[nodiscard]] std::optional<RunningDeviceLink> StartDeviceLink(MainWindowSink& sink,
                                                               std::atomic<bool>& auto_open,
                                                               const std::string& folder,
                                                               std::string* error);

}  // namespace tarvik::device
