/*
 * Loads the device library, builds the DeviceLink that takes it, and builds a DeviceSession over
 * that link, the sink and auto_open; then it starts the session. Any failure returns nothing and
 * fills *error when error is not null.
 */
#include "device/start_device_link.h"

#include "device/quellin_library.h"

namespace tarvik::device {

std::optional<RunningDeviceLink> StartDeviceLink(MainWindowSink& sink, std::atomic<bool>& auto_open,
                                                 const std::string& folder, std::string* error) {
  LoadResult loaded = LoadQuellin(folder);
  if (!loaded.library) {
    if (error != nullptr) *error = loaded.error;
    return std::nullopt;
  }
  RunningDeviceLink running;
  running.link = std::make_unique<DeviceLink>(std::move(loaded.library));
  running.session = std::make_unique<DeviceSession>(*running.link, sink, auto_open);
  if (!running.session->Start()) {
    if (error != nullptr)
      *error = "the device library refused to register for the keyboard's reports";
    return std::nullopt;
  }
  return running;
}

}  // namespace tarvik::device
