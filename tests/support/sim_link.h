// A device link to a private simulated keyboard, through the real libQuellin.so.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/device_link.h"
#include "device/quellin_library.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

namespace tarvik::testing {

// Waits until the library, which follows the keyboard on its own thread, counts `present`
// keyboards (or, with -1, at least one); the limit only ends a hopeless wait.
inline bool WaitForDeviceCount(device::DeviceLink& link, int present) {
  return WaitUntil([&] {
    const int count = link.DeviceCount();
    return present < 0 ? count > 0 : count == present;
  });
}

inline bool WaitForKeyboard(device::DeviceLink& link) {
  return WaitForDeviceCount(link, -1);
}

class SimLink {
 public:
  explicit SimLink(SimOptions options = {}) : sim_(std::move(options)) {
    if (!sim_.running()) return;
    sim_.ExportEnvironment();
    device::LoadResult loaded = device::LoadQuellin(BinaryFolder());
    if (!loaded.library) return;
    link_ = std::make_unique<device::DeviceLink>(std::move(loaded.library));
    if (!link_->RegisterControl()) return;
    (void)WaitForKeyboard(*link_);
  }

  bool ready() const { return link_ != nullptr && link_->DeviceCount() > 0; }
  // Waits until the library has seen an unplug (false) or a plug (true) of the keyboard.
  bool WaitUntilPlugged(bool plugged) { return WaitForDeviceCount(*link_, plugged ? 1 : 0); }
  SimProcess& sim() { return sim_; }
  device::KeyboardCommands& commands() { return link_->commands(); }

  // The command byte of every frame sent to the keyboard so far, in order.
  std::vector<int> CommandsSent() const {
    std::vector<int> commands;
    for (const std::string& line : sim_.TraceLines()) {
      if (line.rfind("> 04 ", 0) == 0 && line.size() >= 13) {
        commands.push_back(std::stoi(line.substr(11, 2), nullptr, 16));
      }
    }
    return commands;
  }

 private:
  SimProcess sim_;
  std::unique_ptr<device::DeviceLink> link_;
};

}  // namespace tarvik::testing
