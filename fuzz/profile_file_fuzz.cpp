// Profile files are untrusted (users import files from anywhere): the checks and the load
// must stay inside the bytes whatever the header claims, and a load must give either the
// whole file or a default image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "profiles/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const tarvik::profiles::CheckOutcome outcome = tarvik::profiles::CheckProfileBytes(file);
  tarvik::assign::SettingsData loaded;
  const bool ok = tarvik::profiles::LoadProfileBytes(file, loaded);
  if (ok != (outcome.result == tarvik::profiles::kCheckValid)) __builtin_trap();
  return 0;
}
