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
// Only a regular file that begins with the magic is taken for a memory file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simkbd/memory.h"

namespace simkbd {

enum class LoadResult {
  kLoaded,
  kMissing,  // nothing at the path
  kRefused,  // not a memory file, another format version, or unreadable: not ours to touch
  kDamaged,  // a memory file whose size or checksum is wrong
};

struct LoadOutcome {
  LoadResult result;
  std::string message;  // why the file was refused or is damaged
};

// Judges the bytes of a file; on anything but kLoaded, memory is left untouched.
[[nodiscard]] LoadOutcome DecodeMemoryFile(std::span<const uint8_t> file, Memory& memory);

// Reads the file at path without following a symbolic link and without opening anything but
// a regular file; on anything but kLoaded, memory is left untouched.
[[nodiscard]] LoadOutcome LoadMemoryFile(const std::string& path, Memory& memory);

[[nodiscard]] std::vector<uint8_t> EncodeMemoryFile(const Memory& memory);

// Writes a new temporary file beside path, flushes it to disk and renames it over path, so a
// crash leaves either the old or the new file. Returns false with a message on failure.
[[nodiscard]] bool SaveMemoryFile(const std::string& path, const Memory& memory,
                                  std::string& error);

}  // namespace simkbd
