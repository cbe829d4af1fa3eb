// What the library's own threads are doing, read from /proc: how often they wake up, and
// whether one is blocked in a system call.
#pragma once

#include "support/wait_until.h"

#include <sys/syscall.h>
#include <sys/types.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace quellin::testing {

inline std::string ThreadName(const std::filesystem::path& task) {
  std::ifstream comm(task / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The library's threads, by the names it gives them.
inline std::set<std::string> LibraryThreads() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (ThreadName(task.path()).rfind("quellin-", 0) == 0) ids.insert(task.path().filename());
  }
  return ids;
}

// The id of the thread with this name, 0 when there is none.
inline pid_t ThreadNamed(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (ThreadName(task.path()) == name) return std::stoi(task.path().filename());
  }
  return 0;
}

// The sum of voluntary context switches of the threads in ids.
inline long WakeUps(const std::set<std::string>& ids) {
  long total = 0;
  for (const std::string& id : ids) {
    std::ifstream status("/proc/self/task/" + id + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
  }
  return total;
}

// The system call the thread is blocked in, or -1 while it runs (or when it is gone).
inline long BlockedSyscall(pid_t tid) {
  std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
  std::string number;
  file >> number;
  if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) return -1;
  return std::stol(number);
}

inline bool BlockedInPoll(pid_t tid) {
  const long call = BlockedSyscall(tid);
#ifdef SYS_poll
  if (call == SYS_poll) return true;
#endif
  return call == SYS_ppoll;
}

inline bool BlockedInFutex(pid_t tid) {
  return BlockedSyscall(tid) == SYS_futex;
}

using tarvik::testing::WaitUntil;

// Both of the library's threads (the callback thread and the backend's) have started and are
// blocked in a system call: nothing left to do.
inline bool LibraryIsIdle() {
  const std::set<std::string> ids = LibraryThreads();
  if (ids.size() != 2) return false;
  for (const std::string& id : ids) {
    if (BlockedSyscall(std::stoi(id)) < 0) return false;
  }
  return true;
}

}  // namespace quellin::testing
