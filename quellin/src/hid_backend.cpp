/*
 * Runs all hidraw traffic for the library from one I/O thread plus the callers of the transfer
 * methods. Start lists the present collections, reports them and starts Run, which loops:
 * SyncReaders opens or closes read descriptors to match the nodes that SetInputInterest asked for,
 * then poll() waits on a wake-up pipe, the hot-plug descriptor if there is one, and every reader.
 * Reports are routed to their collection and handed to the events object; hot-plug news, or a poll
 * timeout when there is no monitor, leads to Rescan, and failed nodes are dropped after it. Output
 * and feature transfers run on the caller's thread through a cache of read-write descriptors under
 * write_mutex_. That cache is pruned whenever the list of present collections shrinks or a
 * transfer fails.
 */
#include "hid_backend.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "diagnostics.h"

namespace quellin {
namespace {

// Without a hot-plug monitor the list of devices is re-read this often.
constexpr int kFallbackScanMs = 500;

// Compares only the node path, so a collection with the same node but another usage still counts
// as present.
bool HasNode(const std::vector<Collection>& collections, const std::string& node) {
  return std::any_of(collections.begin(), collections.end(),
                     [&](const Collection& c) { return c.node == node; });
}

// POLLNVAL is checked first, then POLLERR, then POLLHUP. For POLLIN|POLLHUP this gives "hung up";
// the last text is for a node whose only bit was POLLIN but whose read failed.
const char* WhatPollSaw(short revents) {
  if (revents & POLLNVAL) return "is no longer open";
  if (revents & POLLERR) return "reports an error";
  if (revents & POLLHUP) return "hung up";
  return "cannot be read";
}

}  // namespace

// MakeHidrawSystem can return null; Start then returns false.
HidBackend::HidBackend() : HidBackend(MakeHidrawSystem()) {}

HidBackend::HidBackend(std::unique_ptr<HidSystem> system) : system_(std::move(system)) {}

// Run uses this object, so the thread must be joined before any member is destroyed.
HidBackend::~HidBackend() {
  Stop();
}

bool HidBackend::Start(BackendEvents* events) {
  events_ = events;
  if (!system_) return false;
  int pipe_fds[2];
  // Non-blocking, so Wake never blocks and the drain loop in Run ends once the pipe is empty.
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  // Without a monitor, Run polls with a timeout and takes each timeout as a reason to rescan.
  if (system_->HotplugFd() < 0) {
    Log(kLogErrors, "no udev monitor; looking for keyboards every %d ms", kFallbackScanMs);
  }
  stopping_ = false;
  present_ = system_->Enumerate();
  // Reported on the caller's thread before the I/O thread exists, so present_ is not shared yet.
  events_->CollectionsChanged(present_);
  thread_ = std::thread([this] { Run(); });
  return true;
}

// Stop can run more than once: a second call finds no thread to join and every descriptor already
// at -1. stopping_ is set before Wake so that Run sees it when poll returns.
void HidBackend::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    Wake();
    thread_.join();
  }
  // Also after a failed start, and for descriptors a late caller opened after the thread ended.
  for (auto& [node, reader] : readers_) {
    if (reader.fd >= 0) ::close(reader.fd);
  }
  readers_.clear();
  // An empty keep list closes every cached read-write descriptor.
  CloseWriteFdsExcept({});
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
  wake_read_ = wake_write_ = -1;
}

void HidBackend::Wake() {
  const char byte = 0;
  // If the pipe is full the write fails, but a wake-up is already pending then, so the result does
  // not matter.
  [[maybe_unused]] const auto ignored = ::write(wake_write_, &byte, 1);
}

void HidBackend::Rescan() {
  std::vector<Collection> now = system_->Enumerate();
  // Whole collections are compared, in the sorted order Enumerate gives, so any change of usage or
  // device also counts.
  if (now == present_) return;
  // A node that went away (or came back as something else) needs a fresh descriptor.
  CloseWriteFdsExcept(now);
  present_ = std::move(now);
  events_->CollectionsChanged(present_);
}

// Only node names are kept. The I/O thread applies them on its next pass; before Start there is no
// pipe, and the first pass of Run picks the set up.
void HidBackend::SetInputInterest(std::vector<Collection> collections) {
  {
    std::lock_guard lock(interest_mutex_);
    wanted_nodes_.clear();
    for (const Collection& c : collections)
      wanted_nodes_.insert(c.node);
  }
  if (wake_write_ >= 0) Wake();
}

void HidBackend::SyncReaders() {
  std::set<std::string> wanted;
  {
    std::lock_guard lock(interest_mutex_);
    // A copy, so descriptors are opened and closed without holding interest_mutex_.
    wanted = wanted_nodes_;
  }
  for (auto it = readers_.begin(); it != readers_.end();) {
    if (wanted.count(it->first) != 0) {
      ++it;
    } else {
      ::close(it->second.fd);
      it = readers_.erase(it);
    }
  }
  for (const std::string& node : wanted) {
    // A node that could not be opened stays missing and is retried on every later pass.
    if (readers_.count(node) == 0) OpenReader(node);
  }
}

void HidBackend::OpenReader(const std::string& node) {
  Reader reader;
  for (const Collection& c : present_) {
    if (c.node == node) reader.collections.push_back(c);
  }
  // A node no longer in present_ gets no reader, even if it is still wanted.
  if (reader.collections.empty()) return;
  // Our own descriptor on the node: every open hidraw file gets its own copy of each input
  // report, and a plain descriptor can sit in poll() without a timeout.
  reader.fd = system_->Open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader.fd < 0) {
    Log(kLogErrors, "cannot open %s: %s", node.c_str(), ErrorText(errno).c_str());
    return;
  }
  // With a single collection the descriptor is not read and the layout stays default.
  if (reader.collections.size() > 1) {
    // Only the report descriptor tells the node's collections apart; without it their
    // reports go nowhere rather than to a guessed collection.
    const DescriptorRead descriptor = system_->ReadDescriptor(reader.fd);
    if (descriptor.error != 0) {
      Log(kLogErrors, "%s: cannot read its report descriptor (%s); its reports are ignored",
          node.c_str(), ErrorText(descriptor.error).c_str());
    } else {
      reader.layout = ParseReportDescriptor(descriptor.bytes);
      if (!reader.layout.complete) {
        Log(kLogErrors, "%s: malformed report descriptor; using what came before the fault",
            node.c_str());
      }
    }
  }
  readers_.emplace(node, std::move(reader));
}

bool HidBackend::ReadReports(const std::string& node, Reader& reader) {
  uint8_t report[4096];
  // The descriptor is non-blocking, so the loop reads until EAGAIN and empties the node on each
  // wake-up; hidraw returns one report per read.
  for (;;) {
    const ssize_t got = ::read(reader.fd, report, sizeof report);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (got < 0) {
      Log(kLogErrors, "%s: read failed: %s", node.c_str(), ErrorText(errno).c_str());
      return false;
    }
    if (got == 0) return false;  // end of file: nothing more will come
    const std::span<const uint8_t> bytes(report, static_cast<std::size_t>(got));
    const int index = RouteInputReport(reader.collections, reader.layout, bytes);
    // An unroutable report is logged and skipped; the rest are still read.
    if (index < 0) {
      Log(kLogErrors, "%s: report %02x of no known collection", node.c_str(), report[0]);
      continue;
    }
    events_->InputReport(reader.collections[static_cast<std::size_t>(index)], bytes);
  }
}

// For POLLIN alone with a good read it returns true. For POLLIN|POLLHUP the pending reports are
// delivered first and then it returns false. For POLLERR alone no read is tried and it returns
// false.
bool HidBackend::ServiceReader(const std::string& node, Reader& reader, short revents) {
  if (revents & POLLNVAL) {
    // With fd at -1, DropNodes skips the close.
    reader.fd = -1;  // not ours any more: closing it could close someone else's
  } else {
    // Reports the node still holds come first, also from a node that is going.
    const bool readable = (revents & POLLIN) == 0 || ReadReports(node, reader);
    if (readable && (revents & (POLLERR | POLLHUP)) == 0) return true;
  }
  Log(kLogErrors, "%s %s; taking it as unplugged", node.c_str(), WhatPollSaw(revents));
  return false;
}

// The readers go first. If Rescan has already removed the nodes' collections, nothing changes and
// no event is sent.
void HidBackend::DropNodes(const std::vector<std::string>& nodes) {
  for (const std::string& node : nodes) {
    auto it = readers_.find(node);
    if (it == readers_.end()) continue;
    if (it->second.fd >= 0) ::close(it->second.fd);
    readers_.erase(it);
  }
  const std::size_t before = present_.size();
  std::erase_if(present_, [&](const Collection& c) {
    return std::find(nodes.begin(), nodes.end(), c.node) != nodes.end();
  });
  // Only notifies when collections were actually removed.
  if (present_.size() == before) return;
  CloseWriteFdsExcept(present_);
  events_->CollectionsChanged(present_);
}

void HidBackend::Run() {
  pthread_setname_np(pthread_self(), "quellin-hid");
  const int hotplug = system_->HotplugFd();
  // The poll set is rebuilt on each pass because SyncReaders and DropNodes change readers_;
  // nodes[i - first_reader] matches fds[i].
  while (!stopping_) {
    SyncReaders();
    std::vector<pollfd> fds{{wake_read_, POLLIN, 0}};
    if (hotplug >= 0) fds.push_back({hotplug, POLLIN, 0});
    const std::size_t first_reader = fds.size();
    std::vector<std::string> nodes;
    for (const auto& [node, reader] : readers_) {
      fds.push_back({reader.fd, POLLIN, 0});
      nodes.push_back(node);
    }
    // With a monitor, poll waits without a timeout and an idle library sleeps.
    const int ready = ::poll(fds.data(), fds.size(), hotplug >= 0 ? -1 : kFallbackScanMs);
    // Checked before anything else, so Stop does not wait for reports to be handled.
    if (stopping_) break;
    if (ready < 0) {
      if (errno != EINTR) Log(kLogErrors, "poll: %s", ErrorText(errno).c_str());
      continue;
    }
    if (fds[0].revents != 0) {
      char drain[64];
      // Empties the pipe so several Wake calls lead to one extra pass.
      while (::read(wake_read_, drain, sizeof drain) > 0) {
      }
    }
    std::vector<std::string> gone;
    for (std::size_t i = first_reader; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      const std::string& node = nodes[i - first_reader];
      // readers_ does not change inside this loop, so at() always finds the node.
      if (!ServiceReader(node, readers_.at(node), fds[i].revents)) gone.push_back(node);
    }
    const bool changed =
        hotplug >= 0 ? (fds[1].revents != 0 && system_->DrainHotplug()) : ready == 0;
    if (changed) Rescan();
    // After the rescan: a node that hung up can still be listed for a moment.
    if (!gone.empty()) DropNodes(gone);
  }
}

// Opens a node read-write on first use and keeps the descriptor. The lock is held across io, so
// transfers from different callers are serialised.
template <typename Io>
Transfer HidBackend::WithWriteFd(const std::string& node, Io io) {
  std::lock_guard lock(write_mutex_);
  auto it = write_fds_.find(node);
  if (it == write_fds_.end()) {
    const int fd = system_->Open(node, O_RDWR | O_CLOEXEC);
    // Open sets errno like open(2), so the failure carries its reason.
    if (fd < 0) return Transfer::Failed(errno);
    it = write_fds_.emplace(node, fd).first;
  }
  const Transfer done = io(it->second);
  if (!done.ok()) {
    // The next transfer opens the node afresh: it may have come back.
    ::close(it->second);
    write_fds_.erase(it);
  }
  return done;
}

// Only node paths are compared, through HasNode.
void HidBackend::CloseWriteFdsExcept(const std::vector<Collection>& keep) {
  std::lock_guard lock(write_mutex_);
  for (auto it = write_fds_.begin(); it != write_fds_.end();) {
    if (HasNode(keep, it->first)) {
      ++it;
    } else {
      ::close(it->second);
      it = write_fds_.erase(it);
    }
  }
}

Transfer HidBackend::WriteOutput(const Collection& collection, std::span<const uint8_t> report) {
  // The descriptor is blocking, so write may wait; EINTR is retried.
  return WithWriteFd(collection.node, [&](int fd) {
    ssize_t sent;
    do {
      sent = ::write(fd, report.data(), report.size());
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) return Transfer::Failed(errno);
    // hidraw takes a report whole or not at all.
    if (static_cast<std::size_t>(sent) != report.size()) return Transfer::Failed(EIO);
    return Transfer::Done(report.size());
  });
}

Transfer HidBackend::SendFeature(const Collection& collection, std::span<const uint8_t> report) {
  return WithWriteFd(collection.node, [&](int fd) {
    // The size comes from the span, and its first byte is the report number, as hidraw expects.
    const int sent = ::ioctl(fd, HIDIOCSFEATURE(report.size()), report.data());
    return sent < 0 ? Transfer::Failed(errno) : Transfer::Done(report.size());
  });
}

Transfer HidBackend::GetFeature(const Collection& collection, std::span<uint8_t> report) {
  return WithWriteFd(collection.node, [&](int fd) {
    const int got = ::ioctl(fd, HIDIOCGFEATURE(report.size()), report.data());
    // On success the ioctl returns the number of bytes it filled in, and that is passed on
    // unchanged.
    return got < 0 ? Transfer::Failed(errno) : Transfer::Done(static_cast<std::size_t>(got));
  });
}

}  // namespace quellin
