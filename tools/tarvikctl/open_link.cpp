#include "open_link.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli_output.h"
#include "device/quellin_library.h"
#include "platform/program_folder.h"

namespace tarvik::ctl {
namespace {

constexpr char kTraceVariable[] = "QUELLIN_TRACE";

// The library opens the trace file itself and, when it cannot, traces nothing; a trace the user
// asked for is worth a failure instead. The library appends, so opening it here first changes
// nothing but creating it.
bool TraceFileOpens(std::string* error) {
  const char* path = std::getenv(kTraceVariable);
  if (path == nullptr || *path == '\0') return true;
  std::FILE* file = std::fopen(path, "a");
  if (file == nullptr) {
    *error = std::string("cannot open the trace file ") + kTraceVariable + "=" + path + ": " +
             std::strerror(errno);
    return false;
  }
  return std::fclose(file) == 0;
}

}  // namespace

std::unique_ptr<device::DeviceLink> OpenLink(std::string* error) {
  // Appending to standard error's own file never truncates what was written there before.
  if (CurrentRunOptions().verbose) setenv(kTraceVariable, "/dev/stderr", 1);
  if (!TraceFileOpens(error)) return nullptr;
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
