#include "device/start_device_link.h"

#include <cstdlib>

#include "device/quellin_library.h"

namespace tarvik::device {

RunningDeviceLink StartDeviceLink(MainWindowSink& sink, std::atomic<bool>& auto_open,
                                  const std::string& folder) {
  LoadResult loaded = LoadQuellin(folder);
  if (!loaded.library) std::exit(0);
  RunningDeviceLink running;
  running.link = std::make_unique<DeviceLink>(std::move(loaded.library));
  running.session = std::make_unique<DeviceSession>(*running.link, sink, auto_open);
  running.session->Start();
  return running;
}

}  // namespace tarvik::device
