// Starts a private tarvik-simkbd for one test: its own memory file, device socket and trace
// in a temporary folder, stopped (and so unplugged) when the object goes away.
#pragma once

#include <string>
#include <vector>

namespace tarvik::testing {

struct SimOptions {
  int latency_ms = 0;  // per direction
  bool trace = true;
  std::vector<std::string> extra_args;
};

class SimProcess {
 public:
  explicit SimProcess(SimOptions options = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts it (again, with the same memory file) and waits until its control socket
  // answers. Returns false, with a reason in error(), when it does not come up in 5 s.
  bool Start();
  // Sends SIGTERM and waits for the process to end. Returns its exit status.
  int Stop();
  bool running() const { return pid_ > 0; }

  // Sends one control line and returns the reply line without its newline, or
  // "error <reason>" when the socket cannot be reached.
  std::string Control(const std::string& line) const;
  // The bytes of a memory area through "dump AREA" (empty on failure).
  std::vector<unsigned char> Dump(const std::string& area) const;

  const std::string& folder() const { return folder_; }
  const std::string& socket_path() const { return socket_path_; }
  const std::string& memory_path() const { return memory_path_; }
  const std::string& trace_path() const { return trace_path_; }
  std::vector<std::string> TraceLines() const;
  const std::string& error() const { return error_; }

  // Points QUELLIN_BACKEND and QUELLIN_SIM_SOCKET of this process at the simulator.
  void ExportEnvironment() const;

 private:
  SimOptions options_;
  std::string folder_, socket_path_, memory_path_, trace_path_, error_;
  int pid_ = -1;
};

// The folder that holds the built programs and libQuellin.so (set by CMake).
std::string BinaryFolder();

}  // namespace tarvik::testing
