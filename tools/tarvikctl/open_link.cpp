#include "open_link.h"

#include "device/quellin_library.h"
#include "platform/program_folder.h"

namespace tarvik::ctl {

std::unique_ptr<device::DeviceLink> OpenLink(std::string* error) {
  device::LoadResult loaded = device::LoadQuellin(platform::ProgramFolder());
  if (!loaded.library) {
    *error = loaded.error;
    return nullptr;
  }
  auto link = std::make_unique<device::DeviceLink>(std::move(loaded.library));
  if (!link->RegisterControl()) {
    *error = "the device library refused to register for the keyboard's replies";
    return nullptr;
  }
  return link;
}

}  // namespace tarvik::ctl
