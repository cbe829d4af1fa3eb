/*
 * Turns QUELLIN_BACKEND into a backend: unset, empty or "hid" gives the hidraw backend, "sim" the
 * simulated keyboard's socket backend, and any other value null.
 */
#include <cstdlib>
#include <string>

#include "backend.h"
#include "hid_backend.h"
#include "sim_backend.h"
#include "simkbd/wire.h"

namespace quellin {

std::unique_ptr<Backend> MakeBackendFromEnvironment() {
  const char* value = std::getenv("QUELLIN_BACKEND");
  const std::string name = value != nullptr ? value : "";
  if (name.empty() || name == "hid") return std::make_unique<HidBackend>();
  if (name == "sim") return std::make_unique<SimBackend>(simkbd::DeviceSocketPathFromEnvironment());
  return nullptr;
}

}  // namespace quellin
