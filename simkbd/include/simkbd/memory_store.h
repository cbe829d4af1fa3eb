// Where the keyboard's memory goes once a change is complete. Saving is synchronous: the
// keyboard answers the frame that completes a change only after its memory is kept, as
// on-board flash does.
#pragma once

#include <string>

#include "simkbd/memory.h"

namespace simkbd {

class MemoryStore {
 public:
  // False when the memory could not be kept; the reason has gone to standard error.
  [[nodiscard]] virtual bool Save(const Memory& memory) = 0;

 protected:
  ~MemoryStore() = default;
};

// The memory file given with --memory, replaced atomically at each save.
class MemoryFileStore final : public MemoryStore {
 public:
  explicit MemoryFileStore(std::string path) : path_(std::move(path)) {}
  [[nodiscard]] bool Save(const Memory& memory) override;

 private:
  const std::string path_;
};

}  // namespace simkbd
