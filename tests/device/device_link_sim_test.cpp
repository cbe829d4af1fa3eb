// The device link end to end: the real libQuellin.so and a private simulated keyboard.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "device/device_result.h"
#include "device/device_session.h"
#include "device/quellin_library.h"
#include "recording_sink.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

namespace tarvik::device {
namespace {

using namespace std::chrono_literals;
using testing::RecordingSink;
using testing::SimProcess;
using testing::WaitUntil;
using Events = std::vector<std::string>;

// Short waits keep the fault cases quick; the keyboard answers within a few milliseconds.
constexpr LinkTiming kTestTiming{std::chrono::milliseconds(300), std::chrono::milliseconds(2),
                                 std::chrono::milliseconds(1)};

class DeviceLinkSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    LoadResult loaded = LoadQuellin(testing::BinaryFolder());
    ASSERT_TRUE(loaded.library) << loaded.error;
    link_ = std::make_unique<DeviceLink>(std::move(loaded.library), kTestTiming);
    ASSERT_TRUE(link_->RegisterControl());
    ASSERT_TRUE(WaitUntil([this] { return link_->DeviceCount() == 1; }));
  }

  KeyboardCommands& commands() { return link_->commands(); }

  SimProcess sim_;
  std::unique_ptr<DeviceLink> link_;
};

TEST_F(DeviceLinkSimTest, ConfigBlockAndKeyTablesTravelBothWays) {
  std::array<uint8_t, kConfigBlockSize> config{};
  ASSERT_EQ(commands().ReadConfigBlock(config), kOk);
  EXPECT_EQ(std::vector<uint8_t>(config.begin(), config.end()), sim_.Dump("config"));
  EXPECT_EQ(config[11], 64);

  std::array<uint8_t, kKeyTableSize> table{};
  std::iota(table.begin(), table.end(), uint8_t{3});
  ASSERT_EQ(commands().BeginTransfer(), kOk);
  ASSERT_EQ(commands().WriteKeyTable(table, 1), kOk);
  ASSERT_EQ(commands().EndTransfer(), kOk);
  EXPECT_EQ(sim_.Dump("keytable1"), std::vector<uint8_t>(table.begin(), table.end()));

  std::array<uint8_t, kKeyTableSize> back{};
  ASSERT_EQ(commands().ReadKeyTable(back, 1), kOk);
  EXPECT_EQ(back, table);
}

TEST_F(DeviceLinkSimTest, FaultsGiveTheirResults) {
  const struct {
    const char* fault;
    int result;
  } cases[] = {
      {"fault refuse ff 3", kRefusedFF}, {"fault refuse fe 3", kRefusedFE},
      {"fault refuse ff 1", kOk},        {"fault echo 3", kNoReply},
      {"fault drop 3", kNoReply},        {"fault drop 2", kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ASSERT_EQ(sim_.Control("fault clear").rfind("ok", 0), 0u);
    ASSERT_EQ(sim_.Control(c.fault).rfind("ok", 0), 0u);
    std::array<uint8_t, kConfigBlockSize> config{};
    EXPECT_EQ(commands().ReadConfigBlock(config), c.result);
  }
}

TEST_F(DeviceLinkSimTest, LateReplyIsNotTakenByTheNextTransaction) {
  const std::array<uint8_t, 4> at0 = {0xB0, 0xB1, 0xB2, 0xB3};
  const std::array<uint8_t, 4> at42 = {0xA0, 0xA1, 0xA2, 0xA3};
  ASSERT_EQ(commands().WriteParams(0, at0), kOk);
  ASSERT_EQ(commands().WriteParams(42, at42), kOk);
  // The read at 42 gets its three replies 1100 ms late: after its own three 300 ms tries
  // ended. The read at 0 loses its first two replies, so it is still waiting when those late
  // replies turn up (about 200 ms into its first and second tries); it must skip them and take
  // its own on the third try.
  ASSERT_EQ(sim_.Control("fault late 1100 3").rfind("ok", 0), 0u);
  std::array<uint8_t, kMaxPayload> out{};
  EXPECT_EQ(commands().ReadParams(42, 56, out), kNoReply);
  ASSERT_EQ(sim_.Control("fault drop 2").rfind("ok", 0), 0u);
  ASSERT_EQ(commands().ReadParams(0, 56, out), kOk);
  EXPECT_EQ(out[0], 0xB0);
}

TEST_F(DeviceLinkSimTest, UnplugInTheMiddleOfALongWriteFailsCleanlyAndTheNextAttachWorks) {
  RecordingSink sink;
  std::atomic<bool> auto_open{true};
  DeviceSession session(*link_, sink, auto_open);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(WaitUntil([&] { return session.last_device_count() == 1; }));
  sink.Clear();

  std::vector<uint8_t> area(60 * kMaxPayload);
  std::iota(area.begin(), area.end(), uint8_t{1});
  ASSERT_EQ(sim_.Control("fault disconnect 20").rfind("ok", 0), 0u);
  // The write fails because the keyboard went, not after waiting out its retries for
  // replies that cannot come (kNoReply).
  const int result = commands().WriteMacroArea(area);
  EXPECT_TRUE(result == kNoDevice || result == kSendRefused) << DescribeResult(result);
  ASSERT_TRUE(WaitUntil([&] { return session.last_device_count() == 0; }));

  ASSERT_EQ(sim_.Control("plug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitUntil([&] { return session.last_device_count() == 1; }));
  EXPECT_EQ(sink.events(),
            (Events{"send 4753 0", "hide", "icon 128", "send 5452 50524f46", "icon 141"}));
  ASSERT_EQ(commands().WriteMacroArea(area), kOk);
  const std::vector<uint8_t> macros = sim_.Dump("macros");
  ASSERT_GE(macros.size(), area.size());
  EXPECT_TRUE(std::equal(area.begin(), area.end(), macros.begin()));
}

TEST_F(DeviceLinkSimTest, KeyboardNotificationsReachTheSession) {
  RecordingSink sink;
  std::atomic<bool> auto_open{false};
  DeviceSession session(*link_, sink, auto_open);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(WaitUntil([&] { return session.last_device_count() == 1; }));
  ASSERT_EQ(sim_.Control("gbank").rfind("ok", 0), 0u);
  ASSERT_EQ(sim_.Control("notify 0x0401").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitUntil([&] { return sink.events().size() >= 6; }));
  session.Drain();
  EXPECT_EQ(sink.events(), (Events{"send 5452 50524f46", "icon 141", "post 5350 4f50454e",
                                   "send 5045 4c4544", "gbank B", "timer 1051 0"}));
  // The indicator status went to the keyboard.
  EXPECT_TRUE(WaitUntil(
      [&] { return sim_.Control("status").find("indicator=0503") != std::string::npos; }));
}

// A session can be destroyed while attaches and the keyboard's own reports are in flight: once
// it is gone nothing reaches it or its window. (Run under ThreadSanitizer too.)
TEST_F(DeviceLinkSimTest, SessionCanGoWhileTheKeyboardTalks) {
  RecordingSink sink;
  std::atomic<bool> auto_open{true};
  std::atomic<bool> storming{true};
  std::thread storm([&] {
    while (storming.load()) {
      (void)sim_.Control("notify 0x0401");
      (void)sim_.Control("gbank");
    }
  });
  for (int round = 0; round < 12; ++round) {
    auto session = std::make_unique<DeviceSession>(*link_, sink, auto_open);
    ASSERT_TRUE(session->Start());
    // A change of the device count puts a second attach in flight.
    if (round % 2 == 1) (void)sim_.Control(round % 4 == 1 ? "unplug" : "plug");
    session.reset();
  }
  storming.store(false);
  storm.join();
  ASSERT_EQ(sim_.Control("plug").rfind("ok", 0), 0u);
  ASSERT_TRUE(WaitUntil([this] { return link_->DeviceCount() == 1; }));

  const std::size_t events = sink.events().size();
  ASSERT_EQ(sim_.Control("notify 0x0401").rfind("ok", 0), 0u);
  // The library delivers in order: once this reply is back, that report was delivered too.
  std::array<uint8_t, kConfigBlockSize> config{};
  ASSERT_EQ(commands().ReadConfigBlock(config), kOk);
  EXPECT_EQ(sink.events().size(), events);
}

}  // namespace
}  // namespace tarvik::device
