// Macro areas and macro records from untrusted bytes. Besides surviving them, decoding must
// settle: what one decode gives, building and decoding again gives unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "macros/macro_area.h"
#include "macros/macro_record.h"

namespace {

using namespace tarvik::macros;

void CheckArea(std::span<const uint8_t> bytes) {
  const MacroList list = DecodeMacroArea(bytes);
  if (list.size() > static_cast<std::size_t>(kMaxMacros)) __builtin_trap();
  for (const MacroRecord& macro : list) {
    if (macro.actions.size() > static_cast<std::size_t>(kMaxActions)) __builtin_trap();
    if (macro.name.size() > static_cast<std::size_t>(kMaxNameLength)) __builtin_trap();
  }
  const std::vector<uint8_t> rebuilt = BuildMacroArea(list, true);
  const MacroAreaSizes sizes = MacroAreaSizesOf(list);
  if (sizes.with_names > kMaxMacroAreaSize) {
    if (!rebuilt.empty()) __builtin_trap();
    return;
  }
  if (rebuilt.size() != sizes.with_names) __builtin_trap();
  if (DecodeMacroArea(rebuilt) != list) __builtin_trap();
}

void CheckRecord(std::span<const uint8_t, kMacroRecordSize> bytes) {
  const MacroRecord macro = DecodeMacroRecord(bytes);
  std::vector<uint8_t> again(kMacroRecordSize);
  EncodeMacroRecord(macro, std::span<uint8_t, kMacroRecordSize>(again));
  if (DecodeMacroRecord(std::span<const uint8_t, kMacroRecordSize>(again)) != macro) {
    __builtin_trap();
  }
}

}  // namespace

// The first byte chooses: even, the rest is a macro area; odd, the rest is the start of a
// macro record (zero after the input), so that short inputs reach every record field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    // A copy of exactly the input's size, so that a read past the end is caught.
    CheckArea(std::vector<uint8_t>(rest.begin(), rest.end()));
  } else {
    std::vector<uint8_t> record(kMacroRecordSize, 0);
    std::copy_n(rest.begin(), std::min(rest.size(), kMacroRecordSize), record.begin());
    CheckRecord(std::span<const uint8_t, kMacroRecordSize>(record));
  }
  return 0;
}
