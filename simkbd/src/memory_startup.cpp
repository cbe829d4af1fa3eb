/*
 * Decides which memory the simulator starts from. OpenMemory begins from the factory defaults and
 * keeps them unless the file loads. A missing file is created from the defaults, and a damaged one
 * is renamed aside, without overwriting anything, and replaced by them. A file that is not a
 * memory file leaves ok false. message can be set even when ok is true.
 */
#include "simkbd/memory_startup.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "simkbd/memory_file.h"

namespace simkbd {
namespace {

constexpr int kMaxCopies = 1000;

// Renames without replacing. Where the file system cannot do that in one step, a hard link
// and an unlink do the same; both refuse an existing target. 0, or an errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE fails with EEXIST when the target already exists.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means the file system or kernel lacks the flag, so the link fallback is
  // tried; any other error is final.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    // The new link is removed, so the file stays only under its old name.
    unlink(to.c_str());
    return error;
  }
  return 0;
}

}  // namespace

std::optional<std::string> SetAside(const std::string& path, std::string& error) {
  for (int copy = 0; copy < kMaxCopies; ++copy) {
    // Tries path.corrupt, then path.corrupt.1 up to path.corrupt.999, and takes the first free
    // name.
    const std::string aside = path + ".corrupt" + (copy == 0 ? "" : "." + std::to_string(copy));
    const int result = RenameNoReplace(path, aside);
    if (result == 0) return aside;
    if (result != EEXIST) {
      error = "cannot rename it to " + aside + ": " + std::strerror(result);
      return std::nullopt;
    }
  }
  error = "no free name left for a copy of it";
  return std::nullopt;
}

StartupMemory OpenMemory(const std::string& path) {
  StartupMemory startup;
  startup.memory = Memory::Defaults();
  // Loading writes startup.memory only on success, so in every other case it still holds the
  // defaults set above.
  const LoadOutcome outcome = LoadMemoryFile(path, startup.memory);
  std::string error;
  switch (outcome.result) {
    case LoadResult::kLoaded:
      startup.ok = true;
      return startup;
    case LoadResult::kRefused:
      startup.message = path + ": " + outcome.message + "; not used, left untouched";
      return startup;
    case LoadResult::kMissing:
      if (!SaveMemoryFile(path, startup.memory, error)) {
        startup.message = path + " does not exist and cannot be created: " + error;
        return startup;
      }
      startup.message = path + " did not exist; created with the factory memory";
      startup.ok = true;
      return startup;
    case LoadResult::kDamaged:
      break;
  }
  const std::string damaged = path + " is a damaged memory file (" + outcome.message + ")";
  const auto aside = SetAside(path, error);
  if (!aside) {
    startup.message = damaged + " and " + error + "; left untouched";
    return startup;
  }
  startup.message = damaged + "; kept as " + *aside + ", starting from the factory memory";
  // The defaults are saved under the original path so that the next start loads them.
  if (!SaveMemoryFile(path, startup.memory, error)) {
    startup.message += ", but " + error;
    return startup;
  }
  startup.ok = true;
  return startup;
}

}  // namespace simkbd
