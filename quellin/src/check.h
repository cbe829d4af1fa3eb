// Verification of the check value that every checked call carries.
#pragma once

#include <cstdint>
#include <span>

#include "quellin/quellin.h"

namespace quellin {

// True when check is the value of the access table over the call's selector, callback, tag
// and data.
bool CheckMatches(const QuellinUnitSelector& selector, QuellinCallback callback, uint32_t tag,
                  std::span<const uint8_t> data, uint32_t check);

}  // namespace quellin
