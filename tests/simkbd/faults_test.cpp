// Faults armed through the control socket, seen from a host connection.
#include <gtest/gtest.h>

#include "raw_client.h"
#include "support/sim_process.h"

namespace tarvik::testing {
namespace {

enum class Effect { kDropped, kWrongEcho, kRefused, kLate };

struct FaultCase {
  const char* arm;
  int frames;
  Effect effect;
  uint8_t status;  // for kRefused
};

// Writes one distinct byte into key table 0 at `slot` and reports whether it landed.
Frame SlotWrite(int slot) {
  const std::vector<uint8_t> byte = {static_cast<uint8_t>(0xA0 + slot)};
  return MakeFrame(8, 1, static_cast<uint16_t>(slot), byte);
}

bool SlotWritten(const SimProcess& sim, int slot) {
  const auto table = sim.Dump("keytable0");
  return table.size() == 378 && table[static_cast<std::size_t>(slot)] == 0xA0 + slot;
}

TEST(SimKbdFaults, EachFaultHitsTheNextNFramesOnly) {
  const std::vector<FaultCase> cases = {
      {"fault drop 2", 2, Effect::kDropped, 0},
      {"fault echo 2", 2, Effect::kWrongEcho, 0},
      {"fault refuse ff 2", 2, Effect::kRefused, 0xFF},
      {"fault refuse fe 3", 3, Effect::kRefused, 0xFE},
      {"fault late 400 2", 2, Effect::kLate, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arm);
    SimProcess sim;
    ASSERT_TRUE(sim.running()) << sim.error();
    RawClient client(sim.socket_path());
    ASSERT_EQ(sim.Control(c.arm), "ok");
    for (int slot = 0; slot < c.frames; ++slot) {
      const Frame request = SlotWrite(slot);
      const auto start = std::chrono::steady_clock::now();
      ASSERT_TRUE(client.SendFrame(request));
      if (c.effect == Effect::kDropped) continue;  // seen below: nothing comes before the next
      const auto reply = client.ReceiveReply();
      const auto elapsed = std::chrono::steady_clock::now() - start;
      ASSERT_TRUE(reply);
      switch (c.effect) {
        case Effect::kDropped:
          break;
        case Effect::kWrongEcho:
          EXPECT_NE((*reply)[3], request[3]);
          EXPECT_EQ((*reply)[7], 0);
          EXPECT_EQ(static_cast<uint16_t>((*reply)[1] | (*reply)[2] << 8), ChecksumOf(*reply));
          EXPECT_TRUE(SlotWritten(sim, slot));
          break;
        case Effect::kRefused:
          EXPECT_EQ((*reply)[3], request[3]);
          EXPECT_EQ((*reply)[7], c.status);
          EXPECT_FALSE(SlotWritten(sim, slot));
          break;
        case Effect::kLate:
          EXPECT_GE(elapsed, 400ms);  // a lower bound holds on any machine
          EXPECT_EQ((*reply)[7], 0);
          EXPECT_TRUE(SlotWritten(sim, slot));
          break;
      }
    }
    // The frame after the faulty ones is answered, and its reply is the next message. That
    // it is not late is checked without a clock in keyboard_test.cpp.
    EXPECT_TRUE(client.NextMessageIsReplyTo(SlotWrite(c.frames)));
    EXPECT_TRUE(SlotWritten(sim, c.frames));
    if (c.effect == Effect::kDropped) {
      for (int slot = 0; slot < c.frames; ++slot)
        EXPECT_TRUE(SlotWritten(sim, slot)) << "a lost reply does not undo the write";
    }
  }
}

TEST(SimKbdFaults, ClearDisarmsEverything) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  // Each fault left armed would show: no reply, another status or command, or a reply a
  // minute late, long after the wait for it has given up.
  for (const char* arm : {"fault drop 5", "fault echo 5", "fault refuse fe 5", "fault late 60000 5",
                          "fault disconnect 0"}) {
    ASSERT_EQ(sim.Control(arm), "ok");
  }
  ASSERT_EQ(sim.Control("fault clear"), "ok");
  EXPECT_EQ(client.Transact(MakeFrame(1)), MakeFrame(1));
}

TEST(SimKbdFaults, LateReplyArrivesAfterTheNextTransactionsReply) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  ASSERT_EQ(sim.Control("fault late 200 1"), "ok");
  // Both frames in one write: they arrive together, so only the fault orders their replies.
  std::vector<uint8_t> both;
  for (const Frame& frame : {MakeFrame(3, 44, 0), MakeFrame(1)}) {
    const std::vector<uint8_t> header = {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, 64};
    both.insert(both.end(), header.begin(), header.end());
    both.insert(both.end(), frame.begin(), frame.end());
  }
  ASSERT_TRUE(client.SendBytes(both));
  const auto first = client.ReceiveReply();
  const auto second = client.ReceiveReply();
  ASSERT_TRUE(first && second);
  EXPECT_EQ((*first)[3], 1);
  EXPECT_EQ((*second)[3], 3);
}

TEST(SimKbdFaults, DisconnectUnplugsMidWriteAndPlugRestores) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient writer(sim.socket_path());
  RawClient watcher(sim.socket_path());
  ASSERT_EQ(sim.Control("fault disconnect 2"), "ok");
  ASSERT_TRUE(writer.Transact(SlotWrite(0)));
  ASSERT_TRUE(writer.Transact(SlotWrite(1)));
  ASSERT_TRUE(writer.SendFrame(SlotWrite(2)));

  for (RawClient* client : {&writer, &watcher}) {
    const auto message = client->Receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, 'P');
    EXPECT_EQ(message->payload, std::vector<uint8_t>{0});
  }
  EXPECT_TRUE(SlotWritten(sim, 1));
  EXPECT_FALSE(SlotWritten(sim, 2));
  EXPECT_EQ(sim.Control("status").rfind("ok present=0 frames=3 ", 0), 0u);

  ASSERT_TRUE(writer.SendFrame(SlotWrite(3)));
  EXPECT_EQ(sim.Control("status").rfind("ok present=0 frames=4 ", 0), 0u);
  EXPECT_FALSE(SlotWritten(sim, 3));
  RawClient late_comer(sim.socket_path());
  ASSERT_TRUE(late_comer.connected());
  EXPECT_EQ(late_comer.hello().payload.back(), 0);
  EXPECT_EQ(sim.Control("gbank"), "error keyboard unplugged");

  // The next message after the unplug is the plug: neither the frame that pulled the plug
  // nor the one sent while unplugged got a reply.
  ASSERT_EQ(sim.Control("plug"), "ok");
  for (RawClient* client : {&writer, &watcher, &late_comer}) {
    const auto message = client->Receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, 'P');
    EXPECT_EQ(message->payload, std::vector<uint8_t>{1});
  }
  EXPECT_TRUE(writer.Transact(SlotWrite(4)));
  EXPECT_TRUE(SlotWritten(sim, 4));
}

TEST(SimKbdFaults, UnplugLosesRepliesStillOnTheWire) {
  SimProcess sim(WithLatency(100));
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  ASSERT_TRUE(client.SendFrame(MakeFrame(1)));
  ASSERT_EQ(sim.Control("unplug"), "ok");
  const auto message = client.Receive();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->type, 'P');
  // The lost reply was due before the reply to a request sent after the plug: had it
  // survived the unplug, it would come first.
  ASSERT_EQ(sim.Control("plug"), "ok");
  const auto plugged = client.Receive();
  ASSERT_TRUE(plugged);
  EXPECT_EQ(plugged->type, 'P');
  EXPECT_TRUE(client.NextMessageIsReplyTo(MakeFrame(3, 44, 0)));
}

}  // namespace
}  // namespace tarvik::testing
