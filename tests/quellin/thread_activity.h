// How often the library's own threads wake up, read from /proc.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace quellin::testing {

// The library's threads, by the names it gives them.
inline std::set<std::string> LibraryThreads() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("quellin-", 0) == 0) ids.insert(task.path().filename());
  }
  return ids;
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

}  // namespace quellin::testing
