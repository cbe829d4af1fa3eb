/*
 * Sends one command line over a Unix stream socket and returns the first line of the reply,
 * waiting at most timeout_ms in all. Every failure comes back as a string beginning "error",
 * through the same return value as a reply, so callers tell the two apart only by the text. A
 * scope guard holds the descriptor and closes it on every return path.
 */
#include "simkbd/control_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace simkbd {
namespace {

// Owns one descriptor and closes it on leaving scope; copying is deleted so that no two owners
// close the same number.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string SendControlLine(const std::string& control_socket, const std::string& line,
                            int timeout_ms) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path also needs room for its terminating zero, hence >=; the memcpy below copies size()+1
  // bytes so that the zero is included.
  if (control_socket.size() >= sizeof address.sun_path) return "error socket path too long";
  std::memcpy(address.sun_path, control_socket.c_str(), control_socket.size() + 1);

  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return "error cannot create a socket";
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return "error the simulated keyboard is not running (" + control_socket + ")";
  }
  const std::string request = line + "\n";
  if (send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    return "error cannot send to the simulated keyboard";
  }

  // One deadline covers every read, so a reply that arrives in pieces cannot stretch the wait; a
  // timeout_ms of 0 or less gives up before the first poll.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string reply;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "error no answer from the simulated keyboard";
    pollfd waiting{fd.get(), POLLIN, 0};
    // A poll that returns without data loops back, and the deadline check above decides whether to
    // keep waiting.
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
    // Anything after the first newline is discarded.
    const std::size_t end = reply.find('\n');
    if (end != std::string::npos) return reply.substr(0, end);
  }
  // If the peer closes before sending a newline, whatever arrived is still returned as the reply;
  // only an empty reply becomes an error.
  return reply.empty() ? "error the simulated keyboard closed the connection" : reply;
}

}  // namespace simkbd
