// One HID collection ("unit") of a device as a backend sees it.
#pragma once

#include <cstdint>
#include <string>

namespace quellin {

struct Collection {
  std::string device;  // identifies the physical device; collections of one device share it
  std::string node;    // what the backend opens to reach the collection (a hidraw path)
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  uint16_t usage_page = 0;
  uint16_t usage = 0;

  bool operator==(const Collection&) const = default;
};

}  // namespace quellin
