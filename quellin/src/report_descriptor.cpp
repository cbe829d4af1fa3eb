#include "report_descriptor.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quellin {
namespace {

enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
enum MainTag : uint8_t { kInput = 0x8, kCollection = 0xA, kEndCollection = 0xC };
enum GlobalTag : uint8_t { kUsagePage = 0x0, kReportId = 0x8, kPush = 0xA, kPop = 0xB };
enum LocalTag : uint8_t { kUsage = 0x0 };
constexpr uint8_t kLongItem = 0xFE;
// Real descriptors push once or twice; the kernel allows four.
constexpr std::size_t kMaxPushDepth = 16;

struct GlobalState {
  uint16_t usage_page = 0;
  uint8_t report_id = 0;
};

// The first usage of the local items since the last main item.
struct Usage {
  bool present = false;
  bool with_page = false;  // a 4-byte usage carries its own page in the high half
  uint32_t value = 0;
};

struct Item {
  uint8_t type = 0;
  uint8_t tag = 0;
  uint8_t size = 0;
  uint32_t value = 0;
};

// The short item at `at`, or nothing when it runs past the end.
std::optional<Item> ShortItemAt(std::span<const uint8_t> descriptor, std::size_t at) {
  const uint8_t prefix = descriptor[at];
  const uint8_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
  if (descriptor.size() - at - 1 < size) return std::nullopt;
  Item item{static_cast<uint8_t>((prefix >> 2) & 3), static_cast<uint8_t>(prefix >> 4), size, 0};
  for (std::size_t i = 0; i < size; ++i)
    item.value |= uint32_t{descriptor[at + 1 + i]} << (8 * i);
  return item;
}

// The length of the long item at `at` (prefix, size, tag and data), or nothing when it runs
// past the end.
std::optional<std::size_t> LongItemLengthAt(std::span<const uint8_t> descriptor, std::size_t at) {
  if (descriptor.size() - at < 3) return std::nullopt;
  const std::size_t length = 3 + std::size_t{descriptor[at + 1]};
  if (descriptor.size() - at < length) return std::nullopt;
  return length;
}

DescriptorLayout Cut(DescriptorLayout layout) {
  layout.complete = false;
  return layout;
}

void AddInputReportId(TopLevelCollection& collection, uint8_t report_id) {
  auto& ids = collection.input_report_ids;
  if (std::find(ids.begin(), ids.end(), report_id) == ids.end()) ids.push_back(report_id);
}

}  // namespace

DescriptorLayout ParseReportDescriptor(std::span<const uint8_t> descriptor) {
  DescriptorLayout layout;
  std::vector<GlobalState> stack;
  GlobalState global;
  Usage first_usage;
  std::size_t depth = 0;

  std::size_t at = 0;
  while (at < descriptor.size()) {
    if (descriptor[at] == kLongItem) {
      // No long item is defined; skip it whole.
      const std::optional<std::size_t> length = LongItemLengthAt(descriptor, at);
      if (!length) return Cut(std::move(layout));
      at += *length;
      continue;
    }
    const std::optional<Item> item = ShortItemAt(descriptor, at);
    if (!item) return Cut(std::move(layout));
    at += 1 + item->size;

    if (item->type == kMain) {
      if (item->tag == kCollection) {
        if (depth == 0) {
          // A usage without its own page takes the page in effect at the collection.
          TopLevelCollection collection;
          if (first_usage.present) {
            collection.usage_page = first_usage.with_page
                                        ? static_cast<uint16_t>(first_usage.value >> 16)
                                        : global.usage_page;
            collection.usage = static_cast<uint16_t>(first_usage.value);
          }
          layout.collections.push_back(std::move(collection));
        }
        ++depth;
      } else if (item->tag == kEndCollection) {
        if (depth == 0) return Cut(std::move(layout));
        --depth;
      } else if (item->tag == kInput && depth > 0) {
        AddInputReportId(layout.collections.back(), global.report_id);
      }
      first_usage = {};  // local items last until the next main item
    } else if (item->type == kGlobal) {
      if (item->tag == kUsagePage) global.usage_page = static_cast<uint16_t>(item->value);
      if (item->tag == kReportId) {
        // Report id 0 is reserved for unnumbered reports, and ids are one byte.
        if (item->value == 0 || item->value > 0xFF) return Cut(std::move(layout));
        global.report_id = static_cast<uint8_t>(item->value);
        layout.numbered = true;
      }
      if (item->tag == kPush) {
        if (stack.size() == kMaxPushDepth) return Cut(std::move(layout));
        stack.push_back(global);
      }
      if (item->tag == kPop) {
        if (stack.empty()) return Cut(std::move(layout));
        global = stack.back();
        stack.pop_back();
      }
    } else if (item->type == kLocal && item->tag == kUsage && !first_usage.present) {
      first_usage = {true, item->size == 4, item->value};
    }
  }
  if (depth != 0) layout.complete = false;
  return layout;
}

int CollectionForInputReport(const DescriptorLayout& layout, std::span<const uint8_t> report) {
  if (report.empty()) return -1;
  const auto& collections = layout.collections;
  if (!layout.numbered) {
    // Unnumbered reports belong to the one collection with input reports.
    const auto has_input = [](const TopLevelCollection& c) { return !c.input_report_ids.empty(); };
    const auto owner = std::find_if(collections.begin(), collections.end(), has_input);
    if (owner == collections.end() ||
        std::find_if(owner + 1, collections.end(), has_input) != collections.end()) {
      return -1;
    }
    return static_cast<int>(owner - collections.begin());
  }
  for (std::size_t i = 0; i < collections.size(); ++i) {
    const auto& ids = collections[i].input_report_ids;
    if (std::find(ids.begin(), ids.end(), report[0]) != ids.end()) return static_cast<int>(i);
  }
  return -1;
}

int RouteInputReport(std::span<const Collection> node_collections, const DescriptorLayout& layout,
                     std::span<const uint8_t> report) {
  if (node_collections.size() == 1) return 0;
  const int index = CollectionForInputReport(layout, report);
  if (index < 0) return -1;
  const TopLevelCollection& owner = layout.collections[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < node_collections.size(); ++i) {
    if (node_collections[i].usage_page == owner.usage_page &&
        node_collections[i].usage == owner.usage) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace quellin
