// libQuellin's sim backend against the real tarvik-simkbd.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "notification_recorder.h"
#include "quellin_api.h"
#include "support/sim_process.h"

namespace quellin::testing {
namespace {

// Tag handed to Register in SetUp; the tests check that each data notification carries it back as
// its tag field.
constexpr uint32_t kCtrl = 0x4354524C;

// Every test goes through this one QuellinApi instance, whose complete() and error are checked
// first in SetUp.
const QuellinApi& Api() {
  return QuellinApi::Get();
}

// Each test gets its own simulator process. SetUp runs in order: the library is loaded, the
// simulator is running, and its environment is exported before Init so that Init sees it. The
// recorder is emptied before Init, so only this test's notifications are counted. Count must be 1,
// meaning the simulated keyboard is present, before Recorder::First is registered with kCtrl.
class WithSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Api().complete()) << Api().error;
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
    Recorder::Instance().Clear();
    ASSERT_GT(Api().Init(0), 0);
    ASSERT_EQ(Api().Count(kCommandChannel), 1);
    ASSERT_NE(Api().Register(kCommandChannel, Recorder::First, kCtrl), 0u);
  }
  // End runs before the recorder is cleared, so the next test starts from an empty recorder.
  void TearDown() override {
    Api().End();
    Recorder::Instance().Clear();
  }

  tarvik::testing::SimProcess sim_;
};

// Read the configuration block: command 3, 44 bytes at address 0.
std::vector<uint8_t> ReadConfigFrame() {
  std::vector<uint8_t> frame(64, 0);
  frame[0] = 4;
  frame[3] = 3;
  frame[4] = 44;
  // Bytes 0 to 2 are left out because they hold the report number and the checksum itself. The 0u
  // start value makes the sum unsigned.
  const unsigned sum = std::accumulate(frame.begin() + 3, frame.end(), 0u);
  frame[1] = static_cast<uint8_t>(sum);
  frame[2] = static_cast<uint8_t>(sum >> 8);
  return frame;
}

TEST_F(WithSimulator, CommandFrameGetsItsReplyThroughTheCallback) {
  ASSERT_GT(Api().WriteOne(kCommandChannel, ReadConfigFrame()), 0);
  // The size assertion comes before indexing seen[0].
  const auto seen = Recorder::Instance().WaitFor(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, QUELLIN_KIND_DATA);
  EXPECT_EQ(seen[0].tag, kCtrl);
  // The count is asserted before reply[7] is read.
  ASSERT_EQ(seen[0].count, 64u);
  const std::vector<uint8_t>& reply = seen[0].bytes;
  EXPECT_EQ(reply[0], 4);
  EXPECT_EQ(reply[3], 3) << "the command is echoed";
  EXPECT_EQ(reply[7], 0) << "status";
  // The sum is cut to 16 bits to compare with the low-byte-first value in bytes 1 and 2.
  const unsigned sum = std::accumulate(reply.begin() + 3, reply.end(), 0u) & 0xFFFF;
  EXPECT_EQ(reply[1] | reply[2] << 8, static_cast<int>(sum));

  const auto trace = sim_.TraceLines();
  ASSERT_GE(trace.size(), 2u);
  // 14 characters are "> " plus four bytes written as "xx ", the outgoing frame built above.
  EXPECT_EQ(trace[0].substr(0, 14), "> 04 2f 00 03 ");
}

// With check + 1 the request is refused with 0, and the simulator's status still shows no frame
// received. The correct check value then gets through and brings exactly one reply. The spaces
// around " frames=0 " keep, say, frames=05 from matching.
TEST_F(WithSimulator, WrongCheckValueSendsNothingToTheKeyboard) {
  const std::vector<uint8_t> frame = ReadConfigFrame();
  const uint32_t check = CheckValue(kCommandChannel, nullptr, 0, frame);
  EXPECT_EQ(
      Api().RequestWriteOne(&kCommandChannel, nullptr, 0, frame.data(), 64, check + 1, nullptr), 0);
  EXPECT_NE(sim_.Control("status").find(" frames=0 "), std::string::npos) << sim_.Control("status");
  EXPECT_GT(Api().RequestWriteOne(&kCommandChannel, nullptr, 0, frame.data(), 64, check, nullptr),
            0);
  EXPECT_EQ(Recorder::Instance().WaitFor(1).size(), 1u);
}

// The recorder keeps every notification, so WaitFor(2) returns the unplug at index 0 and the plug
// at index 1. While unplugged, Count is 0 and WriteOne returns 0.
TEST_F(WithSimulator, UnplugAndPlugAreDeviceCountChanges) {
  ASSERT_EQ(sim_.Control("unplug").substr(0, 2), "ok");
  auto seen = Recorder::Instance().WaitFor(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, QUELLIN_KIND_DEVICE_COUNT);
  EXPECT_EQ(seen[0].count, 0u);
  EXPECT_EQ(Api().Count(kCommandChannel), 0);
  EXPECT_EQ(Api().WriteOne(kCommandChannel, ReadConfigFrame()), 0);

  ASSERT_EQ(sim_.Control("plug").substr(0, 2), "ok");
  seen = Recorder::Instance().WaitFor(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].kind, QUELLIN_KIND_DEVICE_COUNT);
  EXPECT_EQ(seen[1].count, 1u);
  EXPECT_EQ(Api().Count(kCommandChannel), 1);
}

TEST_F(WithSimulator, StoppingAndRestartingTheSimulatorIsAHotPlug) {
  sim_.Stop();
  auto seen = Recorder::Instance().WaitFor(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].count, 0u);

  ASSERT_TRUE(sim_.Start()) << sim_.error();
  // A restarted process takes longer to be seen than a plug, hence the 5-second wait.
  seen = Recorder::Instance().WaitFor(2, std::chrono::seconds(5));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].kind, QUELLIN_KIND_DEVICE_COUNT);
  EXPECT_EQ(seen[1].count, 1u);
  EXPECT_GT(Api().WriteOne(kCommandChannel, ReadConfigFrame()), 0);
  EXPECT_EQ(Recorder::Instance().WaitFor(3).size(), 3u);
}

}  // namespace
}  // namespace quellin::testing
