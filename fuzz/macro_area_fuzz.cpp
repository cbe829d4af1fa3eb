// Macro areas and macro records from untrusted bytes. Besides surviving them, decoding must
// settle: what one decode gives, building and decoding again gives unchanged.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // A copy of exactly the input's size, so a read past the end is caught.
  CheckArea(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (size >= kMacroRecordSize) CheckRecord(bytes.first<kMacroRecordSize>());
  return 0;
}
