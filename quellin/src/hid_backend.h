// Real keyboards through hidapi's hidraw backend. One I/O thread waits in poll() on the udev
// monitor and on the hidraw nodes someone listens to, so an idle library does not wake up.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "report_descriptor.h"
#include "udev_monitor.h"

struct hid_device_;

namespace quellin {

// Routes an input report read from a hidraw node to the collection it belongs to. A node
// with one collection owns all its reports; with several, the report id decides through the
// node's report descriptor. Returns -1 when no collection claims it.
int RouteInputReport(const std::vector<Collection>& node_collections,
                     std::span<const TopLevelCollection> layout, std::span<const uint8_t> report);

class HidBackend final : public Backend {
 public:
  HidBackend();
  ~HidBackend() override;

  bool Start(BackendEvents* events) override;
  void Stop() override;
  bool WriteOutput(const Collection& collection, std::span<const uint8_t> report) override;
  bool SendFeature(const Collection& collection, std::span<const uint8_t> report) override;
  int GetFeature(const Collection& collection, std::span<uint8_t> report) override;
  void SetInputInterest(std::vector<Collection> collections) override;

 private:
  struct Reader {
    int fd = -1;
    std::vector<Collection> collections;  // of this node
    std::vector<TopLevelCollection> layout;
  };

  void Run();
  void Rescan();
  std::vector<Collection> Enumerate() const;
  void SyncReaders();
  void ReadNode(const std::string& node, Reader& reader);
  void Wake();
  hid_device_* Handle(const std::string& node);  // with handles_mutex_ held
  void CloseHandle(const std::string& node);     // with handles_mutex_ held

  BackendEvents* events_ = nullptr;
  UdevMonitor monitor_;
  bool have_monitor_ = false;
  int wake_read_ = -1, wake_write_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex interest_mutex_;
  std::set<std::string> wanted_nodes_;

  std::mutex handles_mutex_;  // hid_device handles for writes and feature reports
  std::map<std::string, hid_device_*> handles_;

  // I/O thread only (and Start, before the thread runs).
  std::vector<Collection> present_;
  std::map<std::string, Reader> readers_;
};

}  // namespace quellin
