/*
 * Decides which collections a unit selector addresses. Matching compares only the fields whose
 * flag is set, and counting gathers matching collections by device string, so a device with
 * several matching collections counts once.
 */
#include "selector.h"

#include <set>
#include <string>

namespace quellin {

bool SelectorIsValid(const QuellinUnitSelector& selector) {
  // Any flag bit outside QUELLIN_MATCH_ALL, or a nonzero reserved field, makes the selector
  // unusable.
  return (selector.flags & ~QUELLIN_MATCH_ALL) == 0 && selector.reserved == 0;
}

bool SelectorMatches(const QuellinUnitSelector& selector, const Collection& collection) {
  // An unset flag makes its field match anything, so a selector with flags 0 matches every
  // collection.
  const auto field = [&](uint32_t flag, uint16_t wanted, uint16_t actual) {
    return (selector.flags & flag) == 0 || wanted == actual;
  };
  return field(QUELLIN_MATCH_VENDOR, selector.vendor_id, collection.vendor_id) &&
         field(QUELLIN_MATCH_PRODUCT, selector.product_id, collection.product_id) &&
         field(QUELLIN_MATCH_USAGE_PAGE, selector.usage_page, collection.usage_page) &&
         field(QUELLIN_MATCH_USAGE, selector.usage, collection.usage);
}

int CountMatchingDevices(const QuellinUnitSelector& selector,
                         std::span<const Collection> collections) {
  // Keyed by device string, so three matching collections of one device give a count of 1.
  std::set<std::string> devices;
  for (const Collection& collection : collections) {
    if (SelectorMatches(selector, collection)) devices.insert(collection.device);
  }
  return static_cast<int>(devices.size());
}

}  // namespace quellin
