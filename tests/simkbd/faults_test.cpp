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
      const auto reply = client.ReceiveReply(c.effect == Effect::kDropped ? 200ms : 2000ms);
      const auto elapsed = std::chrono::steady_clock::now() - start;
      switch (c.effect) {
        case Effect::kDropped:
          EXPECT_FALSE(reply);
          EXPECT_TRUE(SlotWritten(sim, slot)) << "a lost reply does not undo the write";
          break;
        case Effect::kWrongEcho:
          ASSERT_TRUE(reply);
          EXPECT_NE((*reply)[3], request[3]);
          EXPECT_EQ((*reply)[7], 0);
          EXPECT_EQ(static_cast<uint16_t>((*reply)[1] | (*reply)[2] << 8), ChecksumOf(*reply));
          EXPECT_TRUE(SlotWritten(sim, slot));
          break;
        case Effect::kRefused:
          ASSERT_TRUE(reply);
          EXPECT_EQ((*reply)[3], request[3]);
          EXPECT_EQ((*reply)[7], c.status);
          EXPECT_FALSE(SlotWritten(sim, slot));
          break;
        case Effect::kLate:
          ASSERT_TRUE(reply);
          EXPECT_GE(elapsed, 400ms);
          EXPECT_EQ((*reply)[7], 0);
          EXPECT_TRUE(SlotWritten(sim, slot));
          break;
      }
    }
    const Frame next = SlotWrite(c.frames);
    const auto start = std::chrono::steady_clock::now();
    const auto reply = client.Transact(next);
    ASSERT_TRUE(reply) << "the frame after the faulty ones is answered";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
    // A write is acknowledged with its command, length and address and no payload.
    EXPECT_EQ(*reply, MakeFrame(8, 1, static_cast<uint16_t>(c.frames)));
    EXPECT_TRUE(SlotWritten(sim, c.frames));
  }
}

TEST(SimKbdFaults, ClearDisarmsEverything) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  for (const char* arm : {"fault drop 5", "fault echo 5", "fault refuse fe 5", "fault late 500 5",
                          "fault disconnect 0"}) {
    ASSERT_EQ(sim.Control(arm), "ok");
  }
  ASSERT_EQ(sim.Control("fault clear"), "ok");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Transact(MakeFrame(1)), MakeFrame(1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms);
}

TEST(SimKbdFaults, LateReplyArrivesAfterTheNextTransactionsReply) {
  SimProcess sim;
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  ASSERT_EQ(sim.Control("fault late 200 1"), "ok");
  ASSERT_TRUE(client.SendFrame(MakeFrame(3, 44, 0)));
  ASSERT_TRUE(client.SendFrame(MakeFrame(1)));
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
  EXPECT_FALSE(writer.ReceiveReply(150ms)) << "the frame that pulled the plug is lost";
  EXPECT_TRUE(SlotWritten(sim, 1));
  EXPECT_FALSE(SlotWritten(sim, 2));
  EXPECT_EQ(sim.Control("status").rfind("ok present=0 frames=3 ", 0), 0u);

  ASSERT_TRUE(writer.SendFrame(SlotWrite(3)));
  EXPECT_FALSE(writer.ReceiveReply(150ms)) << "an unplugged keyboard answers nothing";
  EXPECT_FALSE(SlotWritten(sim, 3));
  RawClient late_comer(sim.socket_path());
  ASSERT_TRUE(late_comer.connected());
  EXPECT_EQ(late_comer.hello().payload.back(), 0);
  EXPECT_EQ(sim.Control("gbank"), "error keyboard unplugged");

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
  EXPECT_FALSE(client.Receive(400ms)) << "no reply after the unplug";
}

}  // namespace
}  // namespace tarvik::testing
