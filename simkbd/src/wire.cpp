#include "simkbd/wire.h"

#include <unistd.h>

namespace simkbd {

std::string DefaultDeviceSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0') {
    return std::string(runtime) + "/tarvik-simkbd.sock";
  }
  return "/tmp/tarvik-simkbd-" + std::to_string(getuid()) + ".sock";
}

std::string DeviceSocketPathFromEnvironment() {
  const char* path = std::getenv("QUELLIN_SIM_SOCKET");
  if (path != nullptr && path[0] != '\0') return path;
  return DefaultDeviceSocketPath();
}

}  // namespace simkbd
