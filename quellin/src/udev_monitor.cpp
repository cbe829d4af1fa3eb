/*
 * Wraps a libudev context and a netlink monitor filtered to one subsystem. Open must succeed
 * before fd() and Drain() do anything; the caller polls fd() and calls Drain() to empty the queue
 * after each wake-up. DeviceKeyOfHidraw uses only the context, so it works even when Open failed
 * or was never called.
 */
#include "udev_monitor.h"

#include <libudev.h>

#include <filesystem>

namespace quellin {

UdevMonitor::UdevMonitor() : udev_(udev_new()) {}

UdevMonitor::~UdevMonitor() {
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
}

bool UdevMonitor::Open(const char* subsystem) {
  // udev_new failed in the constructor, so no monitor can exist and fd() stays -1.
  if (udev_ == nullptr) return false;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return false;
  if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, subsystem, nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0 || udev_monitor_get_fd(monitor_) < 0) {
    // Any failed step frees the monitor and resets it to null, so fd() returns -1 and Drain()
    // returns false.
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    return false;
  }
  return true;
}

int UdevMonitor::fd() const {
  return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1;
}

bool UdevMonitor::Drain() {
  if (monitor_ == nullptr) return false;
  bool any = false;
  // The monitor's socket is non-blocking: receive returns null once the queue is empty.
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    udev_device_unref(device);
    any = true;
  }
  return any;
}

std::string UdevMonitor::DeviceKeyOfHidraw(const std::string& node) const {
  if (udev_ == nullptr) return node;
  // "/dev/hidraw3" becomes "hidraw3", the sysname the lookup needs.
  const std::string name = std::filesystem::path(node).filename().string();
  udev_device* hidraw = udev_device_new_from_subsystem_sysname(udev_, "hidraw", name.c_str());
  if (hidraw == nullptr) return node;
  std::string key = node;
  // Parents belong to the child and are freed with it.
  if (udev_device* usb =
          udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device")) {
    // Assigning to std::string copies the path before hidraw is released below, which also frees
    // its parents.
    key = udev_device_get_syspath(usb);
  } else if (udev_device* hid =
                 udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr)) {
    // Without a USB device parent, the HID device's parent is used; if that is missing too, the
    // key stays the node.
    if (udev_device* above = udev_device_get_parent(hid)) key = udev_device_get_syspath(above);
  }
  udev_device_unref(hidraw);
  return key;
}

}  // namespace quellin
