// Just enough of a HID report descriptor to tell which top-level collection an input report
// belongs to when one hidraw node carries several collections.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quellin {

struct TopLevelCollection {
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> input_report_ids;  // 0 when its reports are not numbered
};

// Parses the descriptor's top-level collections. A truncated descriptor yields what was
// complete before the cut.
std::vector<TopLevelCollection> ParseTopLevelCollections(std::span<const uint8_t> descriptor);

// The index of the collection whose input reports carry report_id, or -1.
int CollectionForInputReport(std::span<const TopLevelCollection> collections, uint8_t report_id);

}  // namespace quellin
