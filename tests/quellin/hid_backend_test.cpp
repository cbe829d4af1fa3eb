// The hid backend on stand-in nodes: sockets and pipes in place of hidraw nodes, a pipe for
// hot-plug news. What a node that fails does to the device count, which collection a report
// of a shared node reaches, and what a failed write leaves in the trace and the diagnostics.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics.h"
#include "hid_backend.h"
#include "library.h"
#include "notification_recorder.h"
#include "thread_activity.h"

namespace quellin {
namespace {

using testing::Recorder;
using testing::Seen;
using testing::WaitUntil;

constexpr uint32_t kCtrl = 0x4354524C;
constexpr uint32_t kCons = 0x434F4E53;

const std::string kSharedNode = "/dev/hidraw-shared";
const std::string kOtherNode = "/dev/hidraw-z";  // serviced after the shared node

Collection On(const std::string& node, uint16_t usage_page, uint16_t usage) {
  return {"usb-1-2", node, 0x0C45, 0x2F8A, usage_page, usage};
}
const Collection kCommand = On(kSharedNode, 0xFF1C, 0x0092);
const Collection kConsumer = On(kSharedNode, 0x000C, 0x0001);
const Collection kIndicator = On(kOtherNode, 0x0008, 0x0089);

QuellinUnitSelector SelectorOf(const Collection& c) {
  return {QUELLIN_MATCH_ALL, c.vendor_id, c.product_id, c.usage_page, c.usage, 0};
}

// One keyboard whose nodes are descriptors the test hands out, and a pipe for hot-plug news.
class FakeHidSystem final : public HidSystem {
 public:
  FakeHidSystem() { EXPECT_EQ(::pipe2(hotplug_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~FakeHidSystem() override {
    ::close(hotplug_[0]);
    ::close(hotplug_[1]);
  }

  void SetPresent(std::vector<Collection> collections) {
    std::lock_guard lock(mutex_);
    present_ = std::move(collections);
  }
  // The descriptors opening the node gives, one per open, then ENOENT.
  void AddReadFd(const std::string& node, int fd) {
    std::lock_guard lock(mutex_);
    read_fds_[node].push_back(fd);
  }
  void AddWriteFd(const std::string& node, int fd) {
    std::lock_guard lock(mutex_);
    write_fds_[node].push_back(fd);
  }
  void SetDescriptor(DescriptorRead descriptor) {
    std::lock_guard lock(mutex_);
    descriptor_ = std::move(descriptor);
  }
  void Hotplug() { ASSERT_EQ(::write(hotplug_[1], "+", 1), 1); }

  std::vector<Collection> Enumerate() override {
    std::lock_guard lock(mutex_);
    return present_;
  }
  int Open(const std::string& node, int flags) override {
    std::lock_guard lock(mutex_);
    auto& fds = (flags & O_ACCMODE) == O_RDONLY ? read_fds_[node] : write_fds_[node];
    if (fds.empty()) {
      errno = ENOENT;
      return -1;
    }
    const int fd = fds.front();
    fds.pop_front();
    return fd;
  }
  DescriptorRead ReadDescriptor(int) override {
    std::lock_guard lock(mutex_);
    return descriptor_;
  }
  int HotplugFd() const override { return hotplug_[0]; }
  bool DrainHotplug() override {
    char bytes[16];
    bool any = false;
    while (::read(hotplug_[0], bytes, sizeof bytes) > 0)
      any = true;
    return any;
  }

 private:
  std::mutex mutex_;
  int hotplug_[2] = {-1, -1};
  std::vector<Collection> present_;
  std::map<std::string, std::deque<int>> read_fds_, write_fds_;
  DescriptorRead descriptor_{{}, ENOTTY};
};

// A datagram socket pair keeps report boundaries, as a hidraw node does.
struct Node {
  int backend_end = -1;  // handed to the backend, which closes it
  int keyboard_end = -1;

  Node() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    backend_end = fds[0];
    keyboard_end = fds[1];
    EXPECT_EQ(::fcntl(backend_end, F_SETFL, O_NONBLOCK), 0);
  }
  ~Node() {
    HangUp();
    if (backend_end >= 0) ::close(backend_end);
  }
  void Send(const std::vector<uint8_t>& report) const {
    EXPECT_EQ(::send(keyboard_end, report.data(), report.size(), 0),
              static_cast<ssize_t>(report.size()));
  }
  void HangUp() {
    if (keyboard_end >= 0) ::close(keyboard_end);
    keyboard_end = -1;
  }
};

class HidBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::Instance().Clear(); }
  void TearDown() override {
    if (library_) library_->Stop();
    Recorder::Instance().Clear();
    SetDebugLevel(0);
  }

  void Start(std::vector<Collection> present) {
    auto system = std::make_unique<FakeHidSystem>();
    system_ = system.get();
    system_->SetPresent(std::move(present));
    library_ = std::make_unique<Library>(std::make_unique<HidBackend>(std::move(system)));
    ASSERT_TRUE(library_->Start());
  }

  // The I/O thread waits in poll() again: it has handled everything and does not spin.
  static bool IoThreadWaits() {
    return testing::BlockedInPoll(testing::ThreadNamed("quellin-hid"));
  }

  FakeHidSystem* system_ = nullptr;
  std::unique_ptr<Library> library_;
};

TEST_F(HidBackendTest, ANodeThatFailsCountsAsUnplugged) {
  enum class Failure { kHangUp, kError, kInvalid };
  const struct Case {
    const char* name;
    Failure failure;
  } cases[] = {{"hang-up", Failure::kHangUp},
               {"error", Failure::kError},
               {"invalid descriptor", Failure::kInvalid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder::Instance().Clear();
    Node node;
    Start({kIndicator});
    switch (c.failure) {
      case Failure::kHangUp:
        system_->AddReadFd(kOtherNode, std::exchange(node.backend_end, -1));
        break;
      case Failure::kError: {
        // The write end of a pipe whose reader is gone polls as an error.
        int pipe_fds[2];
        ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
        ::close(pipe_fds[0]);
        system_->AddReadFd(kOtherNode, pipe_fds[1]);
        break;
      }
      case Failure::kInvalid:
        system_->AddReadFd(kOtherNode, 900);  // never opened
        break;
    }
    // The node is opened (and fails) only once someone listens to it.
    ASSERT_EQ(library_->DeviceCount(SelectorOf(kIndicator)), 1);
    ASSERT_NE(library_->Register(SelectorOf(kIndicator), Recorder::First, kCtrl), 0u);

    std::size_t expected = 1;
    if (c.failure == Failure::kHangUp) {
      node.Send({0x05, 0x01});  // what a node still holds is read before it goes
      node.HangUp();
      expected = 2;
    }
    const std::vector<Seen> seen = Recorder::Instance().WaitFor(expected);
    ASSERT_EQ(seen.size(), expected);
    if (expected == 2) {
      EXPECT_EQ(seen[0].bytes, (std::vector<uint8_t>{0x05, 0x01}));
    }
    EXPECT_EQ(seen.back().kind, QUELLIN_KIND_DEVICE_COUNT);
    EXPECT_EQ(seen.back().count, 0u);
    EXPECT_EQ(library_->DeviceCount(SelectorOf(kIndicator)), 0);
    EXPECT_TRUE(WaitUntil(IoThreadWaits)) << "the I/O thread keeps running";

    // Hot-plug news that still lists the node brings it back.
    system_->Hotplug();
    const std::vector<Seen> back = Recorder::Instance().WaitFor(expected + 1);
    ASSERT_EQ(back.size(), expected + 1);
    EXPECT_EQ(back.back().count, 1u);
    library_->Stop();
    library_.reset();
  }
}

TEST_F(HidBackendTest, TheDescriptorDecidesWhichCollectionOfASharedNodeAReportReaches) {
  // Consumer (report 2) and the command channel (report 4) on one node.
  const DescriptorRead descriptor{
      {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x10, 0x95,
       0x01, 0x81, 0x00, 0xC0, 0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01,
       0x85, 0x04, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02, 0x91, 0x02, 0xC0},
      0};
  const struct Case {
    const char* name;
    DescriptorRead descriptor;
    std::vector<uint32_t> tags;  // of the notifications before the marker
    const char* diagnostics;
  } cases[] = {
      {"readable", descriptor, {kCons, kCtrl}, ""},
      {"unreadable", {{}, ENOTTY}, {}, "cannot read its report descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder::Instance().Clear();
    Node shared, other;
    Start({kConsumer, kCommand, kIndicator});
    system_->SetDescriptor(c.descriptor);
    system_->AddReadFd(kSharedNode, std::exchange(shared.backend_end, -1));
    system_->AddReadFd(kOtherNode, std::exchange(other.backend_end, -1));
    SetDebugLevel(kLogErrors);
    ::testing::internal::CaptureStderr();
    ASSERT_NE(library_->Register(SelectorOf(kConsumer), Recorder::First, kCons), 0u);
    ASSERT_NE(library_->Register(SelectorOf(kCommand), Recorder::First, kCtrl), 0u);
    ASSERT_NE(library_->Register(SelectorOf(kIndicator), Recorder::Second, 0), 0u);

    shared.Send({0x02, 0xE9, 0x00});
    shared.Send({0x04, 0x2F, 0x00, 0x03});
    other.Send({0x05, 0x01});  // the marker: everything before it has been handled
    const std::size_t total = c.tags.size() + 1;
    const std::vector<Seen> seen = Recorder::Instance().WaitFor(total);
    library_->Stop();
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(seen.size(), total);
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      EXPECT_EQ(seen[i].tag, c.tags[i]);
    }
    EXPECT_EQ(seen.back().callback, 2);
    EXPECT_NE(diagnostics.find(c.diagnostics), std::string::npos) << diagnostics;
    library_.reset();
  }
}

TEST_F(HidBackendTest, AFailedWriteLeavesItsReasonInTheTraceAndTheDiagnostics) {
  const std::string trace =
      std::filesystem::temp_directory_path() / ("quellin-trace-" + std::to_string(getpid()));
  std::filesystem::remove(trace);
  setenv("QUELLIN_TRACE", trace.c_str(), 1);
  Start({kCommand});
  unsetenv("QUELLIN_TRACE");
  Node node;
  system_->AddWriteFd(kSharedNode, ::open("/dev/null", O_RDONLY | O_CLOEXEC));  // not writable
  system_->AddWriteFd(kSharedNode, std::exchange(node.backend_end, -1));

  const std::vector<uint8_t> frame = {0x04, 0x2F, 0x00, 0x03};
  SetDebugLevel(kLogErrors);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(library_->Write(SelectorOf(kCommand), frame, true), 0);
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostics.find("write to ff1c:0092 failed: Bad file descriptor"), std::string::npos)
      << diagnostics;

  // The failed descriptor is dropped; the next write opens the node afresh.
  EXPECT_EQ(library_->Write(SelectorOf(kCommand), frame, true), 1);
  uint8_t received[64];
  EXPECT_EQ(::recv(node.keyboard_end, received, sizeof received, 0), 4);

  library_->Stop();
  library_.reset();
  std::ifstream file(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  std::filesystem::remove(trace);
  // Each report is traced as it goes, and the failed one is followed by its reason.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "> 04 2f 00 03", "! write to ff1c:0092 failed (Bad file descriptor): 04 2f 00 03",
                "> 04 2f 00 03"}));
}

TEST(HidrawDescriptor, ANodeThatIsNotHidrawSaysWhy) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  const DescriptorRead read = ReadHidrawDescriptor(fds[0]);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_EQ(read.error, ENOTTY);
  EXPECT_TRUE(read.bytes.empty());
}

}  // namespace
}  // namespace quellin
