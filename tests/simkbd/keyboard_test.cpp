// The keyboard without sockets: when replies leave, and what is saved before they do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raw_client.h"
#include "simkbd/keyboard.h"

namespace simkbd {
namespace {

using tarvik::testing::MakeFrame;
using namespace std::chrono_literals;

// The time point is the one the keyboard hands to SendReport, so tests can compare exact times.
struct Reply {
  std::vector<uint8_t> bytes;
  Clock::time_point at;
};

// Records replies, presence changes and saves in one log, in the order they happen.
class Recorder final : public Transport, public MemoryStore {
 public:
  // Each reply is logged as "reply" plus its command byte. at() throws if the report is shorter
  // than kFrameCommand.
  void SendReport(ConnectionId, Collection, std::vector<uint8_t> report,
                  Clock::time_point at) override {
    log.push_back("reply " + std::to_string(report.at(kFrameCommand)));
    replies.push_back({std::move(report), at});
  }
  void SendPresence(bool present) override { log.push_back(present ? "plug" : "unplug"); }
  // The return value tells the keyboard whether the save worked. Memory is copied only on success,
  // so saved keeps the last good save.
  bool Save(const Memory& memory) override {
    log.push_back(saving_works ? "save" : "save failed");
    if (saving_works) saved = memory;
    return saving_works;
  }

  std::vector<std::string> log;
  std::vector<Reply> replies;
  // Tests set this to false to make the next Save fail.
  bool saving_works = true;
  Memory saved;
};

// keyboard_ is declared after recorder_ because members are built in declaration order, and the
// keyboard takes recorder_ as both its transport and its store.
class SimKbdKeyboard : public ::testing::Test {
 protected:
  // Connection 1 on the command channel. Tests that check timing pass one shared arrival time.
  void Send(const tarvik::testing::Frame& frame, Clock::time_point arrived = Clock::now()) {
    keyboard_.OnOutputReport(1, tarvik::device::kCommandChannel, frame, arrived);
  }
  // Throws out_of_range if no reply has been sent yet.
  uint8_t LastStatus() const { return recorder_.replies.back().bytes.at(kFrameStatus); }

  Recorder recorder_;
  SimKeyboard keyboard_{recorder_, Memory::Defaults(), recorder_};
};

const std::vector<uint8_t> kByte = {0x5A};

// Commands 1 and 2 frame a group, so its write to key table byte 400 is saved only before the
// reply to 2. A write outside a group is saved before its own reply.
TEST_F(SimKbdKeyboard, EndOfAGroupIsAnsweredOnlyAfterTheMemoryIsSaved) {
  Send(MakeFrame(1));
  Send(MakeFrame(8, 1, 400, kByte));
  Send(MakeFrame(2));
  Send(MakeFrame(10, 1, 9, kByte));  // a lone write is a complete change of its own
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"reply 1", "reply 8", "save", "reply 2",
                                                     "save", "reply 10"}));
  EXPECT_EQ(recorder_.saved.key_tables[400], 0x5A);
  EXPECT_EQ(recorder_.saved.macros[9], 0x5A);
}

// A failed save makes the reply to 2 refused. Sending 2 again saves the still pending change, logs
// "save" second to last, and answers ok.
TEST_F(SimKbdKeyboard, ChangeThatCannotBeSavedIsRefusedAndSavedOnTheRetry) {
  Send(MakeFrame(1));
  Send(MakeFrame(8, 1, 400, kByte));
  recorder_.saving_works = false;
  Send(MakeFrame(2));
  EXPECT_EQ(LastStatus(), kStatusRefused);
  recorder_.saving_works = true;
  Send(MakeFrame(2));
  EXPECT_EQ(LastStatus(), kStatusOk);
  EXPECT_EQ(recorder_.saved.key_tables[400], 0x5A);
  EXPECT_EQ(recorder_.log.back(), "reply 2");
  EXPECT_EQ(recorder_.log.end()[-2], "save");
}

// A group holding only a read changes nothing, so the log has no save.
TEST_F(SimKbdKeyboard, NothingChangedNothingSaved) {
  Send(MakeFrame(1));
  Send(MakeFrame(3, 44, 0));
  Send(MakeFrame(2));
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"reply 1", "reply 3", "reply 2"}));
}

// Latency 7ms and a late fault for 2 frames: replies 0 and 1 leave at 2 × 7 + 400 = 414ms after
// arrival, and reply 2 at 14ms. Latency 3ms then gives reply 3 at 2 × 3 = 6ms.
TEST_F(SimKbdKeyboard, RepliesLeaveTwoLatenciesAfterArrivalPlusAnyLateFault) {
  const Clock::time_point arrived = Clock::now();
  keyboard_.set_latency(7ms);
  keyboard_.faults().Late(400ms, 2);
  for (int i = 0; i < 3; ++i)
    Send(MakeFrame(1), arrived);
  keyboard_.set_latency(3ms);
  Send(MakeFrame(1), arrived);
  ASSERT_EQ(recorder_.replies.size(), 4u);
  EXPECT_EQ(recorder_.replies[0].at, arrived + 414ms);
  EXPECT_EQ(recorder_.replies[1].at, arrived + 414ms);
  EXPECT_EQ(recorder_.replies[2].at, arrived + 14ms);
  EXPECT_EQ(recorder_.replies[3].at, arrived + 6ms);
}

// After Clear the reply is the request's own image, two 1ms latencies after arrival. present()
// stays true, so even disconnect 0 was disarmed.
TEST_F(SimKbdKeyboard, ClearDisarmsEveryFault) {
  const Clock::time_point arrived = Clock::now();
  FaultPlan& faults = keyboard_.faults();
  faults.Drop(5);
  faults.Echo(5);
  faults.Refuse(kStatusBadChecksum, 5);
  faults.Late(500ms, 5);
  faults.DisconnectAfter(0);
  faults.Clear();
  Send(MakeFrame(1), arrived);
  ASSERT_EQ(recorder_.replies.size(), 1u);
  const auto expected = MakeFrame(1);
  EXPECT_EQ(recorder_.replies[0].bytes, std::vector<uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(recorder_.replies[0].at, arrived + 2ms);
  EXPECT_TRUE(keyboard_.present());
}

}  // namespace
}  // namespace simkbd
