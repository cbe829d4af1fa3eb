// Real keyboards through their hidraw nodes. One I/O thread waits in poll() on the hot-plug
// monitor and on the nodes someone listens to, so an idle library does not wake up. A node
// that reports an error or hangs up counts as unplugged at once.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "hid_system.h"
#include "report_descriptor.h"

namespace quellin {

class HidBackend final : public Backend {
 public:
  HidBackend();  // the real system
  explicit HidBackend(std::unique_ptr<HidSystem> system);
  ~HidBackend() override;
  HidBackend(const HidBackend&) = delete;
  HidBackend& operator=(const HidBackend&) = delete;

  bool Start(BackendEvents* events) override;
  void Stop() override;
  Transfer WriteOutput(const Collection& collection, std::span<const uint8_t> report) override;
  Transfer SendFeature(const Collection& collection, std::span<const uint8_t> report) override;
  Transfer GetFeature(const Collection& collection, std::span<uint8_t> report) override;
  void SetInputInterest(std::vector<Collection> collections) override;

 private:
  struct Reader {
    int fd = -1;
    std::vector<Collection> collections;  // of this node
    DescriptorLayout layout;              // read only for a node with several collections
  };

  void Run();
  void Rescan();
  void SyncReaders();
  void OpenReader(const std::string& node);
  // Reads every pending report; false when the node is gone.
  bool ReadReports(const std::string& node, Reader& reader);
  // Handles what poll() said about a node; false when the node is gone.
  bool ServiceReader(const std::string& node, Reader& reader, short revents);
  // Takes the nodes as unplugged: their collections leave the list of those present.
  void DropNodes(const std::vector<std::string>& nodes);
  void Wake();

  template <typename Io>
  Transfer WithWriteFd(const std::string& node, Io io);
  void CloseWriteFdsExcept(const std::vector<Collection>& keep);

  std::unique_ptr<HidSystem> system_;
  BackendEvents* events_ = nullptr;
  int wake_read_ = -1, wake_write_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex interest_mutex_;
  std::set<std::string> wanted_nodes_;

  std::mutex write_mutex_;  // read-write descriptors for output and feature reports
  std::map<std::string, int> write_fds_;

  // I/O thread only (and Start, before the thread runs).
  std::vector<Collection> present_;
  std::map<std::string, Reader> readers_;
};

}  // namespace quellin
