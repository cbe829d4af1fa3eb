// What the hid backend needs from the system: the HID collections present, a way to open their
// nodes, the nodes' report descriptors and news of hot-plug. The backend reads, writes and
// polls the descriptors it gets itself, so a test can stand in with pipes and sockets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collection.h"

namespace quellin {

struct DescriptorRead {
  std::vector<uint8_t> bytes;
  int error = 0;  // an errno value when the descriptor could not be read
};

class HidSystem {
 public:
  virtual ~HidSystem() = default;
  // The collections of every HID device present now.
  [[nodiscard]] virtual std::vector<Collection> Enumerate() = 0;
  // Like open(2): a descriptor, or -1 with errno set.
  [[nodiscard]] virtual int Open(const std::string& node, int flags) = 0;
  [[nodiscard]] virtual DescriptorRead ReadDescriptor(int fd) = 0;
  // Turns readable when a device comes or goes; -1 when there is no such thing.
  [[nodiscard]] virtual int HotplugFd() const = 0;
  // Takes the pending hot-plug news; true when there was any.
  [[nodiscard]] virtual bool DrainHotplug() = 0;
};

// hidapi's hidraw enumeration and a udev monitor; null when hidapi cannot be initialised.
[[nodiscard]] std::unique_ptr<HidSystem> MakeHidrawSystem();

// The report descriptor of an open hidraw node (HIDIOCGRDESCSIZE, then HIDIOCGRDESC).
[[nodiscard]] DescriptorRead ReadHidrawDescriptor(int fd);

}  // namespace quellin
