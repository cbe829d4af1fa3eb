/*
 * Serves the simulated keyboard on two Unix stream sockets: device connections exchange framed
 * wire messages, and control connections exchange text lines. Run is one ppoll loop. It first
 * delivers scheduled input reports whose time has come and closes finished peers. It then polls
 * the stop descriptor, both listeners and every connection, sleeping only until the next scheduled
 * report. Outgoing bytes go into a per-connection buffer and are sent without blocking. A peer
 * that fails or falls too far behind is marked closing and is closed on the next pass. Closing a
 * device connection tells the keyboard.
 */
#include "simkbd/server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "simkbd/control.h"
#include "simkbd/wire.h"

namespace simkbd {
namespace {

constexpr int kBacklog = 16;
// Connections beyond this are accepted and closed at once, which still drains the listener's
// queue.
constexpr std::size_t kMaxConnections = 64;
// A peer that leaves this much unread is not reading at all; it is dropped rather than
// letting the simulator's memory grow without bound.
constexpr std::size_t kMaxPendingOutput = 1 << 20;

bool MakeAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The path and its terminating NUL must both fit in sun_path.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a live process accepts connections on the path.
bool SomeoneAnswers(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) return false;
  // Blocking socket, so connect gives a definite answer; a socket file left by a dead process
  // refuses the connection.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answered;
}

int ListenOn(const std::string& path, std::string& error) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    error = "socket path too long or empty: " + path;
    return -1;
  }
  // Checked before anything is unlinked, so a running instance's socket is never removed from
  // under it.
  if (SomeoneAnswers(path)) {
    error = "another simulated keyboard already answers on " + path;
    return -1;
  }
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) {
    // Only a dead socket is ours to clear away; any other file is someone's data.
    if (!S_ISSOCK(info.st_mode)) {
      error = path + " exists and is not a socket";
      return -1;
    }
    unlink(path.c_str());
  }
  // Non-blocking, so Accept can loop until the pending queue is empty.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, kBacklog) != 0) {
    error = "cannot listen on " + path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

timespec Until(Clock::time_point at) {
  // A deadline already past gives zero, so ppoll returns at once; 1.5 s left splits into {1,
  // 500000000}.
  const auto left = std::max(at - Clock::now(), Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

Server::Server(std::string device_path, TraceWriter& trace)
    : device_path_(std::move(device_path)),
      control_path_(ControlSocketPath(device_path_)),
      trace_(trace) {}

Server::~Server() {
  // Connections are closed before the listeners; unlike Close, this does not notify the keyboard.
  CloseAll();
  if (device_listener_ >= 0) {
    close(device_listener_);
    unlink(device_path_.c_str());
  }
  if (control_listener_ >= 0) {
    close(control_listener_);
    unlink(control_path_.c_str());
  }
}

bool Server::Listen(std::string& error) {
  device_listener_ = ListenOn(device_path_, error);
  if (device_listener_ < 0) return false;
  // If this fails, the device listener stays open, and the destructor closes and unlinks it.
  control_listener_ = ListenOn(control_path_, error);
  return control_listener_ >= 0;
}

void Server::Run(SimKeyboard& keyboard, int stop_fd) {
  // Stored for the callbacks made from Accept, Close and the input handlers.
  keyboard_ = &keyboard;
  std::vector<pollfd> fds;
  std::vector<ConnectionId> ids;
  for (;;) {
    DeliverDue();
    // Peers found dead while writing are closed here, away from any loop over them.
    for (auto it = connections_.begin(); it != connections_.end();) {
      const ConnectionId id = it->first;
      const bool done = it->second.fd < 0 || (it->second.closing && it->second.out.empty());
      // Advanced before Close, because Close erases the entry the iterator points at.
      ++it;
      if (done) Close(id);
    }

    fds.assign(
        {{stop_fd, POLLIN, 0}, {device_listener_, POLLIN, 0}, {control_listener_, POLLIN, 0}});
    // Three placeholder ids keep ids[i] aligned with fds[i] for the fixed descriptors.
    ids.assign(3, 0);
    for (const auto& [id, connection] : connections_) {
      // A closing peer is only drained: no more input is read, and POLLOUT is asked for only while
      // output is pending.
      const short events = static_cast<short>((connection.closing ? 0 : POLLIN) |
                                              (connection.out.empty() ? 0 : POLLOUT));
      fds.push_back({connection.fd, events, 0});
      ids.push_back(id);
    }
    timespec timeout{};
    // With nothing scheduled, a null timeout makes ppoll wait indefinitely.
    const timespec* wait = nullptr;
    if (!scheduled_.empty()) {
      timeout = Until(scheduled_.top().at);
      wait = &timeout;
    }
    if (ppoll(fds.data(), fds.size(), wait, nullptr) < 0) {
      if (errno == EINTR) continue;
      std::perror("tarvik-simkbd: ppoll");
      return;
    }
    // Any event on the stop descriptor ends the loop.
    if (fds[0].revents != 0) return;
    if (fds[1].revents & POLLIN) Accept(device_listener_, false);
    if (fds[2].revents & POLLIN) Accept(control_listener_, true);
    for (std::size_t i = 3; i < fds.size(); ++i) {
      // A connection closed earlier in this pass is skipped, since its id is gone from the map.
      if (fds[i].revents == 0 || !connections_.contains(ids[i])) continue;
      if (fds[i].revents & POLLOUT) Flush(ids[i]);
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(ids[i]);
    }
  }
}

void Server::Accept(int listen_fd, bool control) {
  for (;;) {
    // Loops until accept4 fails, normally with EAGAIN once the non-blocking listener is empty.
    const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= kMaxConnections) {
      close(fd);
      continue;
    }
    const ConnectionId id = next_id_++;
    Connection& connection = connections_[id];
    connection.fd = fd;
    connection.control = control;
    if (!control) {
      const uint16_t vendor = tarvik::device::kVendorId;
      const uint16_t product = tarvik::device::kProductId;
      // Five-byte hello: the vendor id and product id, each low byte first, then 1 if the keyboard
      // is present or 0 if not.
      const uint8_t hello[] = {static_cast<uint8_t>(vendor), static_cast<uint8_t>(vendor >> 8),
                               static_cast<uint8_t>(product), static_cast<uint8_t>(product >> 8),
                               static_cast<uint8_t>(keyboard_->present() ? 1 : 0)};
      QueueWire(id, static_cast<uint8_t>(WireType::kHello), {0, 0}, hello);
    }
  }
}

void Server::ReadFrom(ConnectionId id) {
  uint8_t buffer[4096];
  for (;;) {
    // Looked up again on each pass because the handlers below can remove the connection.
    Connection& connection = connections_.at(id);
    if (connection.fd < 0 || connection.closing) return;
    const ssize_t n = read(connection.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      // The peer is gone (or broken); whatever half message it left is forgotten.
      Close(id);
      return;
    }
    const std::span<const uint8_t> bytes(buffer, static_cast<std::size_t>(n));
    if (connection.control) {
      HandleControlInput(id, std::string_view(reinterpret_cast<const char*>(buffer), bytes.size()));
    } else {
      HandleDeviceInput(id, bytes);
    }
    if (!connections_.contains(id)) return;
  }
}

void Server::HandleDeviceInput(ConnectionId id, std::span<const uint8_t> bytes) {
  // One arrival time covers every message decoded from this read.
  const Clock::time_point arrived = Clock::now();
  connections_.at(id).messages.Append(bytes);
  while (auto message = connections_.at(id).messages.Next()) {
    // Hello, presence and input messages only ever travel to the host; ignore them here.
    if (message->type != WireType::kOutput) continue;
    trace_.Write(TraceDirection::kToKeyboard, message->payload);
    keyboard_->OnOutputReport(id, {message->usage_page, message->usage}, message->payload, arrived);
    // OnOutputReport may close this connection, and its buffer must not be touched afterwards.
    if (!connections_.contains(id)) return;
  }
  // The stream cannot be resynchronised after a bad header: drop the connection.
  if (connections_.at(id).messages.broken()) Close(id);
}

void Server::HandleControlInput(ConnectionId id, std::string_view bytes) {
  connections_.at(id).lines.Append(bytes);
  while (auto input = connections_.at(id).lines.Next()) {
    // Every line gets exactly one newline-terminated reply, which is an error message for an
    // over-long line.
    const std::string reply = (input->too_long ? std::string("error line too long")
                                               : RunControlCommand(*keyboard_, input->line)) +
                              "\n";
    Queue(id, reply.data(), reply.size());
    if (!connections_.contains(id)) return;
  }
}

void Server::SendReport(ConnectionId to, Collection collection, std::vector<uint8_t> report,
                        Clock::time_point at) {
  // Each report is stored with its due time and a running sequence number.
  scheduled_.push(Scheduled{at, next_sequence_++, to, collection, std::move(report)});
}

void Server::SendPresence(bool present) {
  // Going absent discards every report still waiting to be delivered.
  if (!present) scheduled_ = {};
  const uint8_t payload[] = {static_cast<uint8_t>(present ? 1 : 0)};
  for (auto& [id, connection] : connections_) {
    if (!connection.control)
      QueueWire(id, static_cast<uint8_t>(WireType::kPresence), {0, 0}, payload);
  }
}

void Server::DeliverDue() {
  const Clock::time_point now = Clock::now();
  while (!scheduled_.empty() && scheduled_.top().at <= now) {
    const Scheduled& item = scheduled_.top();
    // Traced once per report, however many connections receive it.
    trace_.Write(TraceDirection::kFromKeyboard, item.report);
    for (auto& [id, connection] : connections_) {
      // A report addressed to kEveryConnection goes to every device connection; control
      // connections never receive input reports.
      if (connection.control || (item.to != kEveryConnection && item.to != id)) continue;
      QueueWire(id, static_cast<uint8_t>(WireType::kInput), item.collection, item.report);
    }
    // Popped only after use, since item refers into the queue.
    scheduled_.pop();
  }
}

void Server::QueueWire(ConnectionId id, uint8_t type, Collection collection,
                       std::span<const uint8_t> payload) {
  const std::vector<uint8_t> message = EncodeWireMessage(
      static_cast<WireType>(type), collection.usage_page, collection.usage, payload);
  Queue(id, message.data(), message.size());
}

void Server::Queue(ConnectionId id, const void* data, std::size_t size) {
  Connection& connection = connections_.at(id);
  if (connection.fd < 0) return;
  connection.out.append(static_cast<const char*>(data), size);
  // Tries to send at once; whatever the socket will not take stays buffered until POLLOUT.
  Flush(id);
}

void Server::Flush(ConnectionId id) {
  Connection& connection = connections_.at(id);
  while (connection.fd >= 0 && !connection.out.empty()) {
    const ssize_t n = send(connection.fd, connection.out.data(), connection.out.size(),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      connection.out.clear();
      connection.closing = true;  // closed by the event loop
      return;
    }
    connection.out.erase(0, static_cast<std::size_t>(n));
  }
  // Checked after sending, so only bytes the peer has not taken count: more than 1 MiB (1048576
  // bytes) pending drops the peer.
  if (connection.out.size() > kMaxPendingOutput) {
    connection.out.clear();
    connection.closing = true;
  }
}

void Server::Close(ConnectionId id) {
  const auto it = connections_.find(id);
  // Unknown ids are ignored, so closing twice does nothing more.
  if (it == connections_.end()) return;
  const bool device = !it->second.control;
  if (it->second.fd >= 0) close(it->second.fd);
  connections_.erase(it);
  // Only device connections report their closing to the keyboard.
  if (device && keyboard_ != nullptr) keyboard_->OnConnectionClosed();
}

void Server::CloseAll() {
  for (auto& [id, connection] : connections_) {
    if (connection.fd >= 0) close(connection.fd);
  }
  connections_.clear();
}

}  // namespace simkbd
