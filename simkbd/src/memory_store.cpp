/*
 * Saves memory to its file and, on failure, writes the reason to standard error, because callers
 * get only a bool.
 */
#include "simkbd/memory_store.h"

#include <cstdio>

#include "simkbd/memory_file.h"

namespace simkbd {

bool MemoryFileStore::Save(const Memory& memory) {
  std::string error;
  if (SaveMemoryFile(path_, memory, error)) return true;
  std::fprintf(stderr, "tarvik-simkbd: memory not saved: %s\n", error.c_str());
  return false;
}

}  // namespace simkbd
