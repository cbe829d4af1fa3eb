// Report descriptors come from whatever device is plugged in: the parser must stay inside the
// bytes, and what it returns must hold together whatever they say. Seeds:
// fuzz/corpus/report_descriptor (made by make_report_descriptors.py).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "report_descriptor.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> descriptor(data, size);
  const quellin::DescriptorLayout layout = quellin::ParseReportDescriptor(descriptor);

  // A collection takes an item of one byte at least.
  Check(layout.collections.size() <= size);
  for (const quellin::TopLevelCollection& c : layout.collections) {
    const auto& ids = c.input_report_ids;
    for (auto id = ids.begin(); id != ids.end(); ++id)
      Check(std::find(id + 1, ids.end(), *id) == ids.end());
    // Unnumbered reports all have id 0.
    if (!layout.numbered)
      Check(std::all_of(ids.begin(), ids.end(), [](uint8_t i) { return i == 0; }));
  }
  for (int id = 0; id < 256; ++id) {
    const uint8_t report[] = {static_cast<uint8_t>(id), 0};
    const int owner = quellin::CollectionForInputReport(layout, report);
    Check(owner >= -1 && owner < static_cast<int>(layout.collections.size()));
  }

  // A part of the descriptor parses to a part of the result.
  const quellin::DescriptorLayout front =
      quellin::ParseReportDescriptor(descriptor.first(size / 2));
  Check(front.collections.size() <= layout.collections.size());
  for (std::size_t i = 0; i < front.collections.size(); ++i) {
    Check(front.collections[i].usage_page == layout.collections[i].usage_page);
    Check(front.collections[i].usage == layout.collections[i].usage);
  }
  return 0;
}
