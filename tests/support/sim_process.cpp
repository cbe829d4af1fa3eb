/*
 * Runs one tarvik-simkbd child per object inside a private temporary folder. The constructor makes
 * the folder and its socket, memory and trace paths, then calls Start, which forks, execs and
 * polls until the control socket accepts a connection. Control opens a fresh connection for each
 * request and reads one reply line, and Dump decodes hex replies through it. Stop escalates from
 * SIGTERM to SIGKILL, and the destructor stops the child before deleting the folder.
 */
#include "support/sim_process.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "simkbd/wire.h"

namespace tarvik::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(5);
constexpr auto kStopTimeout = std::chrono::seconds(5);
constexpr int kControlTimeoutMs = 5000;

// Returns a connected socket or -1; sun_path must also hold the terminating NUL, so a path as long
// as the array is refused.
int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Shell-style codes: a normal exit gives its code, and a signal gives 128 plus its number, so
// SIGTERM (15) gives 143.
int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string BinaryFolder() {
  return TARVIK_BIN_DIR;
}

SimProcess::SimProcess(SimOptions options) : options_(std::move(options)) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvik-sim-XXXXXX";
  // On failure folder_ stays empty, so Start refuses and the destructor removes nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  folder_ = pattern;
  socket_path_ = folder_ + "/keyboard.sock";
  memory_path_ = folder_ + "/memory.bin";
  if (options_.trace) trace_path_ = folder_ + "/trace.txt";
  Start();
}

SimProcess::~SimProcess() {
  if (running()) Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool SimProcess::Start() {
  // A restart reuses memory_path_, so the simulator comes back with the memory it wrote before.
  if (running()) return true;
  if (folder_.empty()) return false;
  error_.clear();
  std::vector<std::string> args = {BinaryFolder() + "/tarvik-simkbd",
                                   "--memory",
                                   memory_path_,
                                   "--socket",
                                   socket_path_,
                                   "--latency-ms",
                                   std::to_string(options_.latency_ms)};
  if (!trace_path_.empty()) {
    args.push_back("--trace");
    args.push_back(trace_path_);
  }
  args.insert(args.end(), options_.extra_args.begin(), options_.extra_args.end());
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    execv(argv[0], argv.data());
    // Reached only when execv fails; code 127 then appears in the start error below.
    _exit(127);
  }
  pid_ = pid;

  const auto deadline = steady_clock::now() + kStartTimeout;
  const std::string control = simkbd::ControlSocketPath(socket_path_);
  // Polls every 5 ms: a child that already exited is reaped and reported, and a control socket
  // that accepts a connection means it is ready.
  while (steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "tarvik-simkbd exited at start with code " + std::to_string(ExitCode(status));
      return false;
    }
    const int fd = ConnectTo(control);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  error_ = "tarvik-simkbd did not open its control socket within 5 s";
  Stop();
  return false;
}

int SimProcess::Stop() {
  if (!running()) return -1;
  kill(pid_, SIGTERM);
  const auto deadline = steady_clock::now() + kStopTimeout;
  int status = 0;
  for (;;) {
    // EINTR retries and any other waitpid error ends the wait; past the deadline SIGKILL is sent
    // and the wait blocks until the child is gone.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(milliseconds(2));
  }
  pid_ = -1;
  return ExitCode(status);
}

std::string SimProcess::Control(const std::string& line) const {
  const int fd = ConnectTo(simkbd::ControlSocketPath(socket_path_));
  if (fd < 0) return "error cannot reach the control socket";
  const std::string request = line + "\n";
  // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE in the test process.
  if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    close(fd);
    return "error cannot send to the control socket";
  }
  std::string reply;
  const auto deadline = steady_clock::now() + milliseconds(kControlTimeoutMs);
  for (;;) {
    // The remaining time is recomputed each round, so several partial reads together wait at most
    // kControlTimeoutMs.
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd pfd{fd, POLLIN, 0};
    if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) {
      reply = "error no reply from the control socket";
      break;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      reply = "error control socket closed";
      break;
    }
    reply.append(buffer, static_cast<std::size_t>(n));
    // The reply is cut at the first newline; bytes after it are dropped.
    const auto newline = reply.find('\n');
    if (newline != std::string::npos) {
      reply.resize(newline);
      break;
    }
  }
  close(fd);
  return reply;
}

std::vector<unsigned char> SimProcess::Dump(const std::string& area) const {
  const std::string reply = Control("dump " + area);
  // A bare "ok" is an empty area; otherwise the length is 3 plus hex pairs and so must be odd: "ok
  // 0aff" has 7 characters and gives 0x0a and 0xff.
  if (reply == "ok") return {};
  if (reply.rfind("ok ", 0) != 0 || reply.size() % 2 != 1) return {};
  std::vector<unsigned char> bytes;
  for (std::size_t i = 3; i + 1 < reply.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(reply.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::vector<std::string> SimProcess::TraceLines() const {
  std::vector<std::string> lines;
  std::ifstream stream(trace_path_);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

void SimProcess::ExportEnvironment() const {
  // Overwrites earlier values for the whole process; SimLink calls this before loading the
  // library.
  setenv("QUELLIN_BACKEND", "sim", 1);
  setenv("QUELLIN_SIM_SOCKET", socket_path_.c_str(), 1);
}

}  // namespace tarvik::testing
