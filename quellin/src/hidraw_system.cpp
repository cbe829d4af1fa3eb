// The real system for the hid backend: hidapi lists the hidraw collections, a udev monitor
// brings hot-plug news, and the nodes are opened and asked directly.
#include <fcntl.h>
#include <hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "diagnostics.h"
#include "hid_system.h"
#include "udev_monitor.h"

namespace quellin {
namespace {

// The monitor is opened on the hidraw subsystem when the object is built, and hot-plug news comes
// through its descriptor.
class HidrawSystem final : public HidSystem {
 public:
  HidrawSystem() { monitor_.Open("hidraw"); }

  std::vector<Collection> Enumerate() override {
    std::vector<Collection> collections;
    // Zero vendor and product IDs make hidapi list every device.
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
      if (info->path == nullptr) continue;
      Collection c{monitor_.DeviceKeyOfHidraw(info->path),
                   info->path,
                   info->vendor_id,
                   info->product_id,
                   info->usage_page,
                   info->usage};
      // Entries that are equal in every field are kept once.
      if (std::find(collections.begin(), collections.end(), c) == collections.end()) {
        collections.push_back(std::move(c));
      }
    }
    hid_free_enumeration(list);
    // A stable order by node, usage page and usage, so that Rescan's vector comparison reacts only
    // to real changes.
    std::sort(collections.begin(), collections.end(), [](const Collection& a, const Collection& b) {
      return std::tie(a.node, a.usage_page, a.usage) < std::tie(b.node, b.usage_page, b.usage);
    });
    return collections;
  }

  int Open(const std::string& node, int flags) override { return ::open(node.c_str(), flags); }
  DescriptorRead ReadDescriptor(int fd) override { return ReadHidrawDescriptor(fd); }
  int HotplugFd() const override { return monitor_.fd(); }
  bool DrainHotplug() override { return monitor_.Drain(); }

 private:
  UdevMonitor monitor_;
};

}  // namespace

std::unique_ptr<HidSystem> MakeHidrawSystem() {
  if (hid_init() != 0) {
    Log(kLogErrors, "hidapi cannot be initialised");
    return nullptr;
  }
  return std::make_unique<HidrawSystem>();
}

// Reads in two steps: first the size, then the descriptor itself.
DescriptorRead ReadHidrawDescriptor(int fd) {
  DescriptorRead read;
  int size = 0;
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0) {
    read.error = errno;
    return read;
  }
  // hidraw_report_descriptor holds at most HID_MAX_DESCRIPTOR_SIZE bytes, so a larger or
  // non-positive size fails with EPROTO instead of being asked for.
  if (size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
    read.error = EPROTO;
    return read;
  }
  hidraw_report_descriptor descriptor{};
  descriptor.size = static_cast<uint32_t>(size);
  if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
    read.error = errno;
    return read;
  }
  // Only the size bytes the kernel reported are copied.
  read.bytes.assign(descriptor.value, descriptor.value + size);
  return read;
}

}  // namespace quellin
