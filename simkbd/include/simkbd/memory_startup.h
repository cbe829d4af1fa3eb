// What the simulator does with the file given by --memory when it starts. It takes over only
// its own memory file: anything else is refused and left as it is.
//   - missing: created with the factory memory;
//   - a memory file: loaded;
//   - a memory file with a wrong size or checksum: renamed to the first free name of
//     FILE.corrupt, FILE.corrupt.1, ... (never over an earlier copy), then created afresh;
//   - anything else (not a regular file, not beginning with the magic, another format
//     version, unreadable): refused.
#pragma once

#include <optional>
#include <string>

#include "simkbd/memory.h"

namespace simkbd {

struct StartupMemory {
  bool ok = false;
  Memory memory;
  std::string message;  // what was done with the file, or why it was refused; may be empty
};

[[nodiscard]] StartupMemory OpenMemory(const std::string& path);

// Renames path to the first free name of path.corrupt, path.corrupt.1, ... without ever
// replacing a file. Returns the new name, or nullopt with a message.
[[nodiscard]] std::optional<std::string> SetAside(const std::string& path, std::string& error);

}  // namespace simkbd
