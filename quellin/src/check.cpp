/*
 * Recomputes the check value over selector, callback, tag and data and compares it with the
 * caller's.
 */
#include "check.h"

#include "quellin/check_value.h"

namespace quellin {

bool CheckMatches(const QuellinUnitSelector& selector, QuellinCallback callback, uint32_t tag,
                  std::span<const uint8_t> data, uint32_t check) {
  return CheckValue(selector, callback, tag, data) == check;
}

}  // namespace quellin
