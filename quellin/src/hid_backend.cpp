#include "hid_backend.h"

#include <fcntl.h>
#include <hidapi.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "diagnostics.h"

namespace quellin {
namespace {

// Without a udev monitor the list of devices is re-read this often.
constexpr int kFallbackScanMs = 500;

std::vector<uint8_t> ReadReportDescriptor(const std::string& node) {
  const std::string name = std::filesystem::path(node).filename().string();
  std::ifstream file("/sys/class/hidraw/" + name + "/device/report_descriptor", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int RouteInputReport(const std::vector<Collection>& node_collections,
                     std::span<const TopLevelCollection> layout, std::span<const uint8_t> report) {
  if (node_collections.size() == 1) return 0;
  if (node_collections.empty() || report.empty()) return -1;
  const int index = CollectionForInputReport(layout, report[0]);
  if (index < 0) return -1;
  const TopLevelCollection& owner = layout[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < node_collections.size(); ++i) {
    if (node_collections[i].usage_page == owner.usage_page &&
        node_collections[i].usage == owner.usage) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

HidBackend::HidBackend() = default;

HidBackend::~HidBackend() {
  Stop();
}

bool HidBackend::Start(BackendEvents* events) {
  events_ = events;
  if (hid_init() != 0) {
    Log(kLogErrors, "hidapi cannot be initialised");
    return false;
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];
  have_monitor_ = monitor_.Open("hidraw");
  if (!have_monitor_) {
    Log(kLogErrors, "no udev monitor; looking for keyboards every %d ms", kFallbackScanMs);
  }
  stopping_ = false;
  present_ = Enumerate();
  events_->CollectionsChanged(present_);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void HidBackend::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    Wake();
    thread_.join();
  }
  // Also after a failed start, and for handles a late caller opened after the thread ended.
  for (auto& [node, reader] : readers_) {
    if (reader.fd >= 0) ::close(reader.fd);
  }
  readers_.clear();
  {
    std::lock_guard lock(handles_mutex_);
    for (auto& [node, handle] : handles_)
      hid_close(handle);
    handles_.clear();
  }
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
  wake_read_ = wake_write_ = -1;
}

void HidBackend::Wake() {
  const char byte = 0;
  [[maybe_unused]] const auto ignored = ::write(wake_write_, &byte, 1);
}

std::vector<Collection> HidBackend::Enumerate() const {
  std::vector<Collection> collections;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    if (info->path == nullptr) continue;
    Collection c{monitor_.DeviceKeyOfHidraw(info->path),
                 info->path,
                 info->vendor_id,
                 info->product_id,
                 info->usage_page,
                 info->usage};
    if (std::find(collections.begin(), collections.end(), c) == collections.end()) {
      collections.push_back(std::move(c));
    }
  }
  hid_free_enumeration(list);
  std::sort(collections.begin(), collections.end(), [](const Collection& a, const Collection& b) {
    return std::tie(a.node, a.usage_page, a.usage) < std::tie(b.node, b.usage_page, b.usage);
  });
  return collections;
}

void HidBackend::Rescan() {
  std::vector<Collection> now = Enumerate();
  if (now == present_) return;
  {
    // A node that went away (or came back as something else) needs a fresh handle.
    std::lock_guard lock(handles_mutex_);
    for (auto it = handles_.begin(); it != handles_.end();) {
      const bool still = std::any_of(now.begin(), now.end(),
                                     [&](const Collection& c) { return c.node == it->first; });
      if (still) {
        ++it;
      } else {
        hid_close(it->second);
        it = handles_.erase(it);
      }
    }
  }
  present_ = std::move(now);
  events_->CollectionsChanged(present_);
}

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
    if (readers_.count(node) != 0) continue;
    Reader reader;
    for (const Collection& c : present_) {
      if (c.node == node) reader.collections.push_back(c);
    }
    if (reader.collections.empty()) continue;
    // Our own descriptor on the node: every open hidraw file gets its own copy of each input
    // report, and a plain descriptor can sit in poll() without a timeout.
    reader.fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader.fd < 0) {
      Log(kLogErrors, "cannot open %s: %s", node.c_str(), std::strerror(errno));
      continue;
    }
    if (reader.collections.size() > 1) {
      const std::vector<uint8_t> descriptor = ReadReportDescriptor(node);
      reader.layout = ParseTopLevelCollections(descriptor);
    }
    readers_.emplace(node, std::move(reader));
  }
}

void HidBackend::ReadNode(const std::string& node, Reader& reader) {
  uint8_t report[4096];
  for (;;) {
    const ssize_t got = ::read(reader.fd, report, sizeof report);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) {
      // The node is gone; the udev monitor (or the next scan) tells the rest.
      Log(kLogErrors, "%s: read failed, closing it", node.c_str());
      ::close(reader.fd);
      reader.fd = -1;
      return;
    }
    const std::span<const uint8_t> bytes(report, static_cast<std::size_t>(got));
    const int index = RouteInputReport(reader.collections, reader.layout, bytes);
    if (index < 0) {
      Log(kLogErrors, "%s: report %02x of no known collection", node.c_str(), report[0]);
      continue;
    }
    events_->InputReport(reader.collections[static_cast<std::size_t>(index)], bytes);
  }
}

void HidBackend::Run() {
  pthread_setname_np(pthread_self(), "quellin-hid");
  while (!stopping_) {
    SyncReaders();
    std::vector<pollfd> fds{{wake_read_, POLLIN, 0}};
    if (have_monitor_) fds.push_back({monitor_.fd(), POLLIN, 0});
    const std::size_t first_reader = fds.size();
    std::vector<std::string> nodes;
    for (const auto& [node, reader] : readers_) {
      if (reader.fd < 0) continue;
      fds.push_back({reader.fd, POLLIN, 0});
      nodes.push_back(node);
    }
    const int ready = ::poll(fds.data(), fds.size(), have_monitor_ ? -1 : kFallbackScanMs);
    if (stopping_) break;
    if (ready < 0) {
      if (errno != EINTR) Log(kLogErrors, "poll: %s", std::strerror(errno));
      continue;
    }
    if (fds[0].revents != 0) {
      char drain[64];
      while (::read(wake_read_, drain, sizeof drain) > 0) {
      }
    }
    for (std::size_t i = first_reader; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      auto it = readers_.find(nodes[i - first_reader]);
      if (it != readers_.end()) ReadNode(it->first, it->second);
    }
    const bool changed = have_monitor_ ? (fds[1].revents != 0 && monitor_.Drain()) : ready == 0;
    if (changed) Rescan();
    // A closed reader is reopened only after its node shows up again in a scan.
    for (auto it = readers_.begin(); it != readers_.end();) {
      it = it->second.fd < 0 ? readers_.erase(it) : std::next(it);
    }
  }
}

hid_device_* HidBackend::Handle(const std::string& node) {
  auto it = handles_.find(node);
  if (it != handles_.end()) return it->second;
  hid_device* handle = hid_open_path(node.c_str());
  if (handle == nullptr) {
    Log(kLogErrors, "cannot open %s for writing", node.c_str());
    return nullptr;
  }
  handles_.emplace(node, handle);
  return handle;
}

void HidBackend::CloseHandle(const std::string& node) {
  auto it = handles_.find(node);
  if (it == handles_.end()) return;
  hid_close(it->second);
  handles_.erase(it);
}

bool HidBackend::WriteOutput(const Collection& collection, std::span<const uint8_t> report) {
  std::lock_guard lock(handles_mutex_);
  hid_device* handle = Handle(collection.node);
  if (handle == nullptr) return false;
  if (hid_write(handle, report.data(), report.size()) < 0) {
    CloseHandle(collection.node);
    return false;
  }
  return true;
}

bool HidBackend::SendFeature(const Collection& collection, std::span<const uint8_t> report) {
  std::lock_guard lock(handles_mutex_);
  hid_device* handle = Handle(collection.node);
  if (handle == nullptr) return false;
  if (hid_send_feature_report(handle, report.data(), report.size()) < 0) {
    CloseHandle(collection.node);
    return false;
  }
  return true;
}

int HidBackend::GetFeature(const Collection& collection, std::span<uint8_t> report) {
  std::lock_guard lock(handles_mutex_);
  hid_device* handle = Handle(collection.node);
  if (handle == nullptr) return 0;
  const int got = hid_get_feature_report(handle, report.data(), report.size());
  if (got < 0) {
    CloseHandle(collection.node);
    return 0;
  }
  return got;
}

}  // namespace quellin
