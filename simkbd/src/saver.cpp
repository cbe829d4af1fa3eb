/*
 * Writes memory snapshots to a file on a thread of its own, so callers never wait on the disk.
 * Save replaces any snapshot still queued, so a burst collapses to the newest one. Flush blocks
 * until nothing is queued or being written. The destructor lets the thread write what is queued
 * before joining.
 */
#include "simkbd/saver.h"

#include <cstdio>

#include "simkbd/memory_file.h"

namespace simkbd {

MemorySaver::MemorySaver(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}

MemorySaver::~MemorySaver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void MemorySaver::Save(const Memory& snapshot) {
  {
    std::lock_guard lock(mutex_);
    queued_ = snapshot;
  }
  wake_.notify_one();
}

void MemorySaver::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !queued_ && !writing_; });
}

void MemorySaver::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return queued_.has_value() || stopping_; });
    if (!queued_) return;  // stopping with nothing left to write
    Memory snapshot = std::move(*queued_);
    queued_.reset();
    writing_ = true;
    // The lock is dropped for the write so Save can queue the next snapshot meanwhile.
    lock.unlock();
    std::string error;
    if (!SaveMemoryFile(path_, snapshot, error)) {
      std::fprintf(stderr, "tarvik-simkbd: memory not saved: %s\n", error.c_str());
    }
    lock.lock();
    writing_ = false;
    idle_.notify_all();
  }
}

}  // namespace simkbd
