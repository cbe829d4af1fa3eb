// Writes memory snapshots to the memory file on a thread of its own, so that a slow disk
// never delays a reply. Snapshots queued while a save runs collapse into the newest one.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "simkbd/memory.h"

namespace simkbd {

class MemorySaver {
 public:
  explicit MemorySaver(std::string path);
  ~MemorySaver();  // writes what is still queued
  MemorySaver(const MemorySaver&) = delete;
  MemorySaver& operator=(const MemorySaver&) = delete;

  void Save(const Memory& snapshot);
  // Returns when every snapshot queued so far is on disk (or failed with a message).
  void Flush();

 private:
  void Run();

  const std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Memory> queued_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace simkbd
