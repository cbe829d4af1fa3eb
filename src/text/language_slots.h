// Internal to src/text: the slot table's numbering.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvik::text {

std::size_t SlotCount();
std::optional<std::size_t> SlotIndex(std::string_view key);
QString BuiltInTextAt(std::size_t slot);

}  // namespace tarvik::text
