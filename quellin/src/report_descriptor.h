// Just enough of a HID report descriptor to tell which top-level collection an input report
// belongs to when one hidraw node carries several collections. Descriptors come from devices,
// so nothing in them is trusted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "collection.h"

namespace quellin {

struct TopLevelCollection {
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> input_report_ids;  // each once, in order; 0 for unnumbered reports
};

struct DescriptorLayout {
  std::vector<TopLevelCollection> collections;
  bool numbered = false;  // reports start with their report id
  bool complete = true;   // false when cut short or malformed: collections holds what came before
};

[[nodiscard]] DescriptorLayout ParseReportDescriptor(std::span<const uint8_t> descriptor);

// The index of the collection the input report belongs to, or -1.
[[nodiscard]] int CollectionForInputReport(const DescriptorLayout& layout,
                                           std::span<const uint8_t> report);

// Routes an input report read from a hidraw node to the collection of the node it belongs to.
// A node with one collection owns all its reports; with several, the node's report descriptor
// decides. Returns the index in node_collections, or -1 when no collection claims it.
[[nodiscard]] int RouteInputReport(std::span<const Collection> node_collections,
                                   const DescriptorLayout& layout, std::span<const uint8_t> report);

}  // namespace quellin
