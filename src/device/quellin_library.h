// ServiceLibrary over libQuellin.so, loaded at run time from the program's folder.
#pragma once

#include <memory>
#include <string>

#include "device/service_library.h"

namespace tarvik::device {

struct LoadResult {
  std::unique_ptr<ServiceLibrary> library;  // null on failure
  std::string error;                        // why, for the command-line tool
};

// Loads folder + "/libQuellin.so", resolves all twelve exports and calls Init(0).
// Fails when the file does not load, an export is missing or Init returns 0 or less.
// Only one library object may exist at a time: its C callback has no context pointer.
LoadResult LoadQuellin(const std::string& folder);

}  // namespace tarvik::device
