/*
 * Connects to a Unix stream socket where a simulated keyboard speaks the wire protocol, and turns
 * its messages into collection-change and input-report events. Start makes a first connection
 * attempt on the caller's thread, then runs a reader thread that alternates between RunConnected
 * (wait on the socket, parse, handle) and RunDisconnected (wait on a watch of the socket's folder
 * or a timer, then retry). A pipe wakes that thread for Stop. fd_ is shared with WriteOutput on
 * caller threads under fd_mutex_, and the rest of the state belongs to the reader thread.
 */
#include "sim_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "device/keyboard_ids.h"
#include "diagnostics.h"

namespace quellin {
namespace {

using Clock = std::chrono::steady_clock;

// Reconnecting never tries more often than this. After the socket file appears (or the link
// drops) a few timed tries follow; after that only a change in the socket's folder wakes the
// thread.
constexpr int kRetryIntervalMs = 500;
// At kRetryIntervalMs apart, 10 tries give about 5 seconds of polling before only folder events
// wake the thread.
constexpr int kTimedRetries = 10;
constexpr int kHelloTimeoutMs = 1000;

// Resetting to -1 means a second call on the same variable closes nothing.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

SimBackend::SimBackend(std::string socket_path) : path_(std::move(socket_path)) {}

SimBackend::~SimBackend() {
  Stop();
}

// The pipe must exist before Connect, which polls wake_read_. If bytes that arrived with the hello
// do not parse, the link is dropped at once and timed retries are armed.
bool SimBackend::Start(BackendEvents* events) {
  events_ = events;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  stopping_ = false;
  if (Connect()) {
    Publish();
    if (!ProcessBuffered()) DropLink();
  } else {
    Log(kLogErrors, "no simulated keyboard at %s yet", path_.c_str());
    // The thread then starts with timed tries instead of waiting only on folder events.
    retries_left_ = kTimedRetries;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SimBackend::Stop() {
  // With no thread running this is a no-op, so the destructor after a second Stop or without a
  // Start does nothing.
  if (!thread_.joinable()) return;
  stopping_ = true;
  const char byte = 0;
  // stopping_ is set before the byte is written, so the thread sees it as soon as its poll
  // returns. The byte is never read, so every later poll on the pipe also returns at once.
  [[maybe_unused]] const auto ignored = ::write(wake_write_, &byte, 1);
  thread_.join();
  // This runs after the join, without publishing, so no events come out of a stopping backend.
  Disconnect(false);
  CloseFd(inotify_);
  CloseFd(wake_read_);
  CloseFd(wake_write_);
}

bool SimBackend::Connect() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminator, so a path as long as the array is refused.
  if (path_.size() >= sizeof address.sun_path) {
    Log(kLogErrors, "socket path too long: %s", path_.c_str());
    return false;
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    CloseFd(fd);
    return false;
  }
  // A simulator that stops reading must not hang a writer for ever.
  const timeval send_timeout{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_timeout, sizeof send_timeout);
  {
    std::lock_guard lock(fd_mutex_);
    fd_ = fd;
  }
  // Leftover bytes from an earlier connection must not be read as the start of this stream.
  reader_.Reset();

  // The first message must be the hello; wait a short while for it so that a caller of Init
  // sees the keyboard at once.
  const auto deadline = Clock::now() + std::chrono::milliseconds(kHelloTimeoutMs);
  // Whatever is buffered is parsed first, and the socket is polled only until the deadline. A
  // first message that is not a hello, a parse error, a timeout, a wake byte or a closed recv all
  // end the wait. Bytes after the hello stay in reader_ for ProcessBuffered.
  WireMessage message;
  for (;;) {
    const WireReader::Result result = reader_.Next(message);
    if (result == WireReader::Result::kMessage) {
      if (message.type != simkbd::WireType::kHello) break;
      hello_ = DecodeHello(message);
      present_ = hello_.present;
      Log(kLogReports, "connected to %s: %04x:%04x, %s", path_.c_str(), hello_.vendor_id,
          hello_.product_id, present_ ? "plugged in" : "unplugged");
      return true;
    }
    if (result == WireReader::Result::kError) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0 || fds[1].revents != 0) break;
    uint8_t bytes[256];
    const ssize_t got = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got <= 0) break;
    reader_.Append({bytes, static_cast<std::size_t>(got)});
  }
  Log(kLogErrors, "no valid hello from %s", path_.c_str());
  // present_ was never set on this path, so there is nothing to publish; this only closes the
  // socket.
  Disconnect(false);
  return false;
}

void SimBackend::Disconnect(bool publish) {
  {
    std::lock_guard lock(fd_mutex_);
    // The socket is shut down before it is closed.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    CloseFd(fd_);
  }
  reader_.Reset();
  // An empty list goes out only when the keyboard had been present, so losing a link to an
  // unplugged keyboard sends no event.
  const bool was_present = present_;
  present_ = false;
  if (publish && was_present) Publish();
}

// The full set is always published: three collections while present, an empty list otherwise. All
// three share the device string "sim:" plus the path, so they count as one device.
void SimBackend::Publish() {
  std::vector<Collection> collections;
  if (present_) {
    for (const auto& ids : {tarvik::device::kCommandChannel, tarvik::device::kConsumerNotifications,
                            tarvik::device::kIndicatorStatus}) {
      collections.push_back(
          {"sim:" + path_, "sim", hello_.vendor_id, hello_.product_id, ids.usage_page, ids.usage});
    }
  }
  events_->CollectionsChanged(std::move(collections));
}

void SimBackend::Run() {
  pthread_setname_np(pthread_self(), "quellin-sim");
  // The mode is chosen afresh on each pass, since Connect and DropLink change fd_ between passes.
  while (!stopping_) {
    int fd;
    {
      std::lock_guard lock(fd_mutex_);
      fd = fd_;
    }
    if (fd >= 0) {
      RunConnected();
    } else {
      RunDisconnected();
    }
  }
}

void SimBackend::RunConnected() {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  // EINTR just restarts the loop. Other errors are logged and fall through to the revents checks.
  if (::poll(fds, 2, -1) < 0) {
    if (errno == EINTR) return;
    Log(kLogErrors, "poll: %s", std::strerror(errno));
  }
  if (stopping_ || fds[1].revents != 0) return;
  if (fds[0].revents == 0) return;
  // A closed or malformed stream drops the link, publishes the loss and arms timed retries.
  if (!ReadSocket()) DropLink();
}

void SimBackend::DropLink() {
  Disconnect(true);
  retries_left_ = kTimedRetries;
  // The next disconnected pass creates a new watch through WatchFolder.
  CloseFd(inotify_);  // watch afresh: the folder may have changed while connected
}

void SimBackend::WatchFolder() {
  if (inotify_ >= 0) return;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return;
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  // A bare file name has an empty parent, so the current directory is watched. Creation, a rename
  // into the folder and an attribute change all count as events.
  if (::inotify_add_watch(inotify_, folder.empty() ? "." : folder.c_str(),
                          IN_CREATE | IN_MOVED_TO | IN_ATTRIB) < 0) {
    // On failure inotify_ stays -1, so RunDisconnected falls back to timed tries and WatchFolder
    // tries again on the next pass.
    CloseFd(inotify_);
  }
}

bool SimBackend::SocketEventSeen() {
  const std::string name = std::filesystem::path(path_).filename().string();
  bool seen = false;
  // The non-blocking fd is read until it is empty, so already-seen events do not wake poll again.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An event carries a name only when len is above 0.
      if (event->len > 0 && name == event->name) seen = true;
      // An overflow means events were lost, so it counts as a possible socket event.
      if (event->mask & IN_Q_OVERFLOW) seen = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return seen;
}

void SimBackend::RunDisconnected() {
  WatchFolder();
  // Without a folder watch (no folder yet, no inotify) fall back to a slow retry. Timed tries
  // are only worth it while the socket file is there: a simulator between bind and listen,
  // or one that dropped us and still listens.
  const bool timed =
      inotify_ < 0 || (retries_left_ > 0 && std::filesystem::exists(std::filesystem::path(path_)));
  pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  const int ready = ::poll(fds, 2, timed ? kRetryIntervalMs : -1);
  if (stopping_ || fds[1].revents != 0) return;
  if (ready < 0) return;
  bool try_now = false;
  // A timeout uses up one timed try and attempts a connection.
  if (ready == 0) {
    if (retries_left_ > 0) --retries_left_;
    try_now = true;
  } else if (inotify_ >= 0 && fds[0].revents != 0 && SocketEventSeen()) {
    // A new socket file may not be listening yet, so it earns a fresh series of timed tries.
    retries_left_ = kTimedRetries;
    try_now = true;
  }
  if (try_now && Connect()) {
    // The watch is only needed while disconnected. DropLink arms new tries when the link goes.
    CloseFd(inotify_);
    retries_left_ = 0;
    // If the hello says unplugged there is nothing to announce, since the collections were already
    // reported empty.
    if (present_) Publish();
    if (!ProcessBuffered()) DropLink();
  }
}

bool SimBackend::ReadSocket() {
  uint8_t bytes[4096];
  const ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
  if (got == 0) {
    Log(kLogErrors, "the simulated keyboard closed the connection");
    return false;
  }
  // EAGAIN or EINTR leaves the link up. Other errors drop it.
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  reader_.Append({bytes, static_cast<std::size_t>(got)});
  return ProcessBuffered();
}

// One recv can carry several messages, so this loops until only a partial message is left.
bool SimBackend::ProcessBuffered() {
  WireMessage message;
  for (;;) {
    switch (reader_.Next(message)) {
      case WireReader::Result::kNeedMore:
        return true;
      case WireReader::Result::kError:
        Log(kLogErrors, "malformed message from the simulated keyboard; dropping the link");
        return false;
      case WireReader::Result::kMessage:
        if (!Handle(message)) return false;
        break;
    }
  }
}

bool SimBackend::Handle(const WireMessage& message) {
  switch (message.type) {
    case simkbd::WireType::kPresence: {
      // WireReader::Next has already checked that the payload is one byte of 0 or 1.
      const bool present = message.payload[0] == 1;
      // Publishing happens only on a change, so a repeated presence message sends nothing.
      if (present != present_) {
        present_ = present;
        Publish();
      }
      return true;
    }
    case simkbd::WireType::kInput: {
      if (!present_) return true;  // an unplugged keyboard has nothing to say
      // The report is delivered only when its usage page and usage name one of the three published
      // collections.
      const Collection collection{"sim:" + path_,     "sim",
                                  hello_.vendor_id,   hello_.product_id,
                                  message.usage_page, message.usage};
      for (const auto& ids :
           {tarvik::device::kCommandChannel, tarvik::device::kConsumerNotifications,
            tarvik::device::kIndicatorStatus}) {
        if (ids.usage_page == message.usage_page && ids.usage == message.usage) {
          events_->InputReport(collection, message.payload);
          return true;
        }
      }
      Log(kLogErrors, "input for unknown collection %04x:%04x ignored", message.usage_page,
          message.usage);
      return true;
    }
    case simkbd::WireType::kHello:
      // The hello must come only once. A second one drops the link.
      Log(kLogErrors, "second hello from the simulated keyboard");
      return false;
    case simkbd::WireType::kOutput:
      // Next rejects output messages, so this case is not reached through ProcessBuffered.
      return false;
  }
  return false;
}

// Encoding happens before locking. The lock is held for the whole send, so concurrent writers'
// messages do not interleave and the reader thread cannot close fd_ mid-message. The send timeout
// set in Connect makes a stalled simulator fail the write. The result counts the report's bytes,
// not the framed message's.
Transfer SimBackend::WriteOutput(const Collection& collection, std::span<const uint8_t> report) {
  const std::vector<uint8_t> message =
      EncodeWireMessage(simkbd::WireType::kOutput, collection.usage_page, collection.usage, report);
  std::lock_guard lock(fd_mutex_);
  if (fd_ < 0) return Transfer::Failed(ENOTCONN);
  std::size_t sent = 0;
  while (sent < message.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t n = ::send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Transfer::Failed(errno);
    if (n == 0) return Transfer::Failed(EIO);
    sent += static_cast<std::size_t>(n);
  }
  return Transfer::Done(report.size());
}

}  // namespace quellin
