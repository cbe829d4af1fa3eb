// Hot-plug events of one subsystem through a udev monitor: its descriptor becomes readable
// only when a device of that subsystem comes or goes.
#pragma once

#include <string>

struct udev;
struct udev_monitor;

namespace quellin {

class UdevMonitor {
 public:
  UdevMonitor();
  ~UdevMonitor();
  UdevMonitor(const UdevMonitor&) = delete;
  UdevMonitor& operator=(const UdevMonitor&) = delete;

  // False when no monitor can be had (no udev, no netlink); fd() is then -1.
  bool Open(const char* subsystem);
  int fd() const;
  // Takes every pending event; true when there was at least one.
  bool Drain();

  // What identifies the physical device a hidraw node (/dev/hidrawN) belongs to: the USB
  // device's sysfs path, else the HID device's parent, else the node itself.
  std::string DeviceKeyOfHidraw(const std::string& node) const;

 private:
  struct udev* udev_ = nullptr;
  struct udev_monitor* monitor_ = nullptr;
};

}  // namespace quellin
