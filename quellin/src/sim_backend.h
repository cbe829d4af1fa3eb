// The simulated keyboard's device socket (simkbd/wire.h). The keyboard counts as present
// while the connection is up and the keyboard says it is plugged in.
#pragma once

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "backend.h"
#include "sim_stream.h"

namespace quellin {

class SimBackend final : public Backend {
 public:
  explicit SimBackend(std::string socket_path);
  ~SimBackend() override;

  bool Start(BackendEvents* events) override;
  void Stop() override;
  Transfer WriteOutput(const Collection& collection, std::span<const uint8_t> report) override;
  // The simulated keyboard has no feature reports.
  Transfer SendFeature(const Collection&, std::span<const uint8_t>) override {
    return Transfer::Failed(EOPNOTSUPP);
  }
  Transfer GetFeature(const Collection&, std::span<uint8_t>) override {
    return Transfer::Failed(EOPNOTSUPP);
  }

 private:
  void Run();
  bool Connect();
  void Disconnect(bool publish);
  bool ReadSocket();
  bool ProcessBuffered();
  void DropLink();
  bool Handle(const WireMessage& message);
  void Publish();
  void WatchFolder();
  bool SocketEventSeen();
  void RunConnected();
  void RunDisconnected();

  const std::string path_;
  BackendEvents* events_ = nullptr;
  int wake_read_ = -1, wake_write_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex fd_mutex_;  // writers take it; only the reader thread opens and closes fd_
  int fd_ = -1;

  // Reader thread only.
  WireReader reader_;
  Hello hello_;
  bool present_ = false;
  int inotify_ = -1;
  int retries_left_ = 0;
};

}  // namespace quellin
