// Which collections a unit selector addresses.
#pragma once

#include <span>

#include "collection.h"
#include "quellin/quellin.h"

namespace quellin {

// A selector is usable when it sets no flag beyond QUELLIN_MATCH_ALL and its reserved field
// is 0.
bool SelectorIsValid(const QuellinUnitSelector& selector);

// True when every field the selector's flags name equals the collection's.
bool SelectorMatches(const QuellinUnitSelector& selector, const Collection& collection);

// The number of distinct devices with at least one collection the selector matches.
int CountMatchingDevices(const QuellinUnitSelector& selector,
                         std::span<const Collection> collections);

}  // namespace quellin
