#include "report_descriptor.h"

#include <algorithm>

namespace quellin {
namespace {

enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
enum MainTag : uint8_t { kInput = 0x8, kCollection = 0xA, kEndCollection = 0xC };
enum GlobalTag : uint8_t { kUsagePage = 0x0, kReportId = 0x8, kPush = 0xA, kPop = 0xB };
enum LocalTag : uint8_t { kUsage = 0x0 };
constexpr uint8_t kLongItem = 0xFE;

struct GlobalState {
  uint16_t usage_page = 0;
  uint8_t report_id = 0;
};

}  // namespace

std::vector<TopLevelCollection> ParseTopLevelCollections(std::span<const uint8_t> descriptor) {
  std::vector<TopLevelCollection> result;
  std::vector<GlobalState> stack;
  GlobalState global;
  bool have_usage = false;
  uint16_t first_usage_page = 0, first_usage = 0;
  int depth = 0;

  std::size_t at = 0;
  while (at < descriptor.size()) {
    const uint8_t prefix = descriptor[at];
    if (prefix == kLongItem) {
      if (at + 1 >= descriptor.size()) break;
      at += 3 + descriptor[at + 1];
      continue;
    }
    const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    if (at + 1 + size > descriptor.size()) break;
    uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= uint32_t{descriptor[at + 1 + i]} << (8 * i);
    at += 1 + size;
    const uint8_t type = (prefix >> 2) & 3;
    const uint8_t tag = prefix >> 4;

    if (type == kMain) {
      if (tag == kCollection) {
        if (depth == 0) {
          result.push_back({have_usage ? first_usage_page : uint16_t{0},
                            have_usage ? first_usage : uint16_t{0},
                            {}});
        }
        ++depth;
      } else if (tag == kEndCollection) {
        if (depth > 0) --depth;
      } else if (tag == kInput && depth > 0 && !result.empty()) {
        auto& ids = result.back().input_report_ids;
        if (std::find(ids.begin(), ids.end(), global.report_id) == ids.end()) {
          ids.push_back(global.report_id);
        }
      }
      have_usage = false;  // local items last until the next main item
    } else if (type == kGlobal) {
      if (tag == kUsagePage) global.usage_page = static_cast<uint16_t>(value);
      if (tag == kReportId) global.report_id = static_cast<uint8_t>(value);
      if (tag == kPush) stack.push_back(global);
      if (tag == kPop && !stack.empty()) {
        global = stack.back();
        stack.pop_back();
      }
    } else if (type == kLocal && tag == kUsage && !have_usage) {
      // A 4-byte usage carries its own page in the high half.
      first_usage_page = size == 4 ? static_cast<uint16_t>(value >> 16) : global.usage_page;
      first_usage = static_cast<uint16_t>(value);
      have_usage = true;
    }
  }
  return result;
}

int CollectionForInputReport(std::span<const TopLevelCollection> collections, uint8_t report_id) {
  for (std::size_t i = 0; i < collections.size(); ++i) {
    const auto& ids = collections[i].input_report_ids;
    if (std::find(ids.begin(), ids.end(), report_id) != ids.end()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quellin
