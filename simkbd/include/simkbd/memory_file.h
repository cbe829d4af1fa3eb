// The memory file: the keyboard's flash between runs.
//
// Layout (all integers little-endian):
//   0..7    magic "TVKSMEM1"
//   8..9    format version (1)
//   10..11  header size (24)
//   12..15  payload size
//   16..19  CRC-32 (IEEE) of the payload
//   20..23  zero
//   payload: configuration block (44), default layout (378), key tables (1134),
//            lighting page (140), colour maps (1536), G bank flag (1),
//            macro area (configuration byte 11 x 128)
// A file whose size, version, sizes or checksum do not agree is not used.
#pragma once

#include <string>
#include <vector>

#include "simkbd/memory.h"

namespace simkbd {

enum class LoadResult { kLoaded, kMissing, kRejected };

struct LoadOutcome {
  LoadResult result;
  std::string message;  // why the file was rejected or could not be read
};

// Reads the file into memory; on anything but kLoaded, memory is left untouched.
LoadOutcome LoadMemoryFile(const std::string& path, Memory& memory);

std::vector<uint8_t> EncodeMemoryFile(const Memory& memory);

// Writes a temporary file beside path, flushes it to disk and renames it over path, so a
// crash leaves either the old or the new file. Returns false with a message on failure.
bool SaveMemoryFile(const std::string& path, const Memory& memory, std::string& error);

}  // namespace simkbd
