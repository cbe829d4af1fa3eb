// The transaction and the command operations against a scripted keyboard: exact frames out,
// and the result for every way a reply can go wrong.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <thread>
#include <utility>

#include "device/device_link.h"
#include "device/device_result.h"
#include "scripted_library.h"

namespace tarvik::device {
namespace {

using testing::EchoReply;
using testing::FrameFromHex;
using testing::ScriptedLibrary;
using namespace std::chrono_literals;

// Short timings keep quick the cases that wait out every try.
constexpr LinkTiming kFastTiming{std::chrono::milliseconds(60), std::chrono::milliseconds(2),
                                 std::chrono::milliseconds(0)};

class CommandChannelTest : public ::testing::Test {
 protected:
  CommandChannelTest() {
    // The raw pointer is taken before ownership moves into DeviceLink. It stays valid for as long
    // as link_ exists.
    auto library = std::make_unique<ScriptedLibrary>();
    library_ = library.get();
    link_ = std::make_unique<DeviceLink>(std::move(library), kFastTiming);
    EXPECT_TRUE(link_->RegisterControl());
    // By default every request is echoed back, so each command succeeds unless a test sets its own
    // responder.
    library_->set_responder([](const FrameBytes& request) { return EchoReply(request); });
  }

  KeyboardCommands& commands() { return link_->commands(); }

  ScriptedLibrary* library_;
  std::unique_ptr<DeviceLink> link_;
};

struct GoldenFrame {
  const char* name;
  std::function<int(KeyboardCommands&)> operation;
  // Only the first frame an operation sends is compared. The hex gives the leading bytes and the
  // rest of the 64 must be zero.
  const char* first_frame;  // hex, the rest zero
};

TEST_F(CommandChannelTest, EveryCommandBuildsItsGoldenFrame) {
  const std::array<uint8_t, 3> rgb = {1, 2, 3};
  const std::array<uint8_t, 1> five = {5};
  std::array<uint8_t, kMaxPayload> params{};
  std::array<uint8_t, kConfigBlockSize> config{};
  std::array<uint8_t, kKeyTableSize> table{};
  // Bytes 1 and 2 hold the sum of bytes 3 to 63, low byte first. For example, write params at 84
  // gives 0x06 + 0x01 + 0x54 + 0x05 = 0x60, which matches its leading "60 00".
  const GoldenFrame cases[] = {
      // Bytes 3..63 of a BeginTransfer frame sum to 1.
      {"begin", [](KeyboardCommands& c) { return c.BeginTransfer(); }, "04 01 00 01"},
      {"end", [](KeyboardCommands& c) { return c.EndTransfer(); }, "04 02 00 02"},
      {"read config", [&](KeyboardCommands& c) { return c.ReadConfigBlock(config); },
       "04 2f 00 03 2c"},
      {"write config", [&](KeyboardCommands& c) { return c.WriteConfigBlock(config); },
       "04 30 00 04 2c"},
      {"read params at 42", [&](KeyboardCommands& c) { return c.ReadParams(42, 56, params); },
       "04 67 00 05 38 2a 00"},
      {"write params at 84", [&](KeyboardCommands& c) { return c.WriteParams(84, five); },
       "04 60 00 06 01 54 00 00 05"},
      // Table 1 starts at address 378 = 0x017a.
      {"read key table 1", [&](KeyboardCommands& c) { return c.ReadKeyTable(table, 1); },
       "04 ba 00 07 38 7a 01"},
      {"read default layout", [&](KeyboardCommands& c) { return c.ReadDefaultLayout(table); },
       "04 47 00 0f 38"},
      // Profile 2, slot 5: address 2 * 512 + 15 = 0x040f.
      {"write colours", [&](KeyboardCommands& c) { return c.WriteColours(2, 5, rgb); },
       "04 2d 00 11 03 0f 04 00 01 02 03"},
  };
  for (const GoldenFrame& golden : cases) {
    SCOPED_TRACE(golden.name);
    const std::size_t before = library_->frames().size();
    EXPECT_EQ(golden.operation(commands()), kOk);
    // At least one new frame must exist before frames()[before] is read.
    ASSERT_GT(library_->frames().size(), before);
    EXPECT_EQ(library_->frames()[before], FrameFromHex(golden.first_frame));
  }
}

TEST_F(CommandChannelTest, KeyTableGoesInSevenPiecesAtItsTableAddress) {
  std::array<uint8_t, kKeyTableSize> table{};
  std::iota(table.begin(), table.end(), uint8_t{0});
  ASSERT_EQ(commands().WriteKeyTable(table, 2), kOk);
  const auto frames = library_->frames();
  // A table is 378 bytes, sent as six pieces of 56 and then one of 42.
  ASSERT_EQ(frames.size(), 7u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Table 2 starts at 2 * 378 = 756; piece i = 6 goes to 756 + 336 = 1092. The address is read
    // back little-endian from bytes 5 and 6.
    const unsigned address = 2 * 378 + i * 56;
    EXPECT_EQ(frames[i][kOffsetLength], i < 6 ? 56 : 42);
    EXPECT_EQ(frames[i][5] | frames[i][6] << 8, address);
    // Each frame's payload starts at byte 8 and carries the table bytes from the piece's offset.
    EXPECT_EQ(frames[i][8], table[i * 56]);
  }
}

TEST_F(CommandChannelTest, LastShortPieceKeepsThePreviousPiecesTail) {
  std::array<uint8_t, 57> area{};
  std::iota(area.begin(), area.end(), uint8_t{1});
  ASSERT_EQ(commands().WriteMacroArea(area), kOk);
  const auto frames = library_->frames();
  ASSERT_EQ(frames.size(), 2u);
  // 56 bytes at address 0, then 1 byte at address 56 ...
  EXPECT_EQ(frames[1][kOffsetLength], 1);
  // The second piece is addressed at 56, and its one byte is area[56], which is 57 because iota
  // starts at 1.
  EXPECT_EQ(frames[1][5], 56);
  EXPECT_EQ(frames[1][8], 57);
  // ... followed by bytes 2..56 of the first piece, which the checksum covers.
  EXPECT_EQ(frames[1][9], 2);
  EXPECT_EQ(frames[1][63], 56);
  EXPECT_EQ(frames[1][1] | frames[1][2] << 8, FrameChecksum(frames[1]));
}

TEST_F(CommandChannelTest, ReadsCopyEachPieceToItsOffset) {
  library_->set_responder([](const FrameBytes& request) {
    std::array<uint8_t, kMaxPayload> payload{};
    // The payload is filled with the piece number worked out from the request's address, for
    // example address 56 gives 56 / 56 + 1 = 2.
    payload.fill(static_cast<uint8_t>((request[5] | request[6] << 8) / 56 + 1));  // piece, from 1
    return EchoReply(request, payload);
  });
  std::array<uint8_t, kKeyTableSize> layout{};
  ASSERT_EQ(commands().ReadDefaultLayout(layout), kOk);
  EXPECT_EQ(layout[0], 1);
  EXPECT_EQ(layout[55], 1);
  EXPECT_EQ(layout[56], 2);
  // Byte 377 is the last of the table and falls in the seventh piece (377 / 56 = 6, plus 1).
  EXPECT_EQ(layout[377], 7);
}

TEST_F(CommandChannelTest, NothingIsSentForEmptyOrInvalidRequests) {
  std::array<uint8_t, kKeyTableSize> table{};
  EXPECT_EQ(commands().ReadKeyTable(table, 3), kBadKeyTable);
  EXPECT_EQ(commands().WriteKeyTable(table, 3), kBadKeyTable);
  EXPECT_EQ(commands().WriteMacroArea({}), kOk);
  library_->set_present(0);
  EXPECT_EQ(commands().BeginTransfer(), kNoDevice);
  // None of the four calls above sent a frame: the bad table index, the empty macro area and the
  // missing device are all answered before anything is sent.
  EXPECT_TRUE(library_->frames().empty());
}

struct ReplyCase {
  const char* name;
  // Reply to the n-th frame (from 0); nothing = lost.
  std::function<std::optional<FrameBytes>(const FrameBytes&, int)> reply;
  int result;
  // The number of frames expected to be sent, counting retries.
  std::size_t frames;
};

TEST_F(CommandChannelTest, RepliesThatGoWrongAreRetriedThreeTimes) {
  const ReplyCase cases[] = {
      {"accepted", [](const FrameBytes& r, int) { return EchoReply(r); }, kOk, 1},
      {"lost", [](const FrameBytes&, int) { return std::nullopt; }, kNoReply, 3},
      {"lost once",
       [](const FrameBytes& r, int n) -> std::optional<FrameBytes> {
         if (n == 0) return std::nullopt;
         return EchoReply(r);
       },
       kOk, 2},
      {"echoes another command",
       [](const FrameBytes& r, int) {
         FrameBytes other = r;
         // A reply that echoes a different command does not match the request, so it counts as no
         // reply.
         other[kOffsetCommand] = 9;
         return EchoReply(other);
       },
       kNoReply, 3},
      {"garbled (all zero)",
       [](const FrameBytes& r, int) {
         FrameBytes reply = EchoReply(r);
         // Zeroing everything from byte 4 on, plus the command byte, leaves a reply that cannot
         // match.
         std::fill(reply.begin() + 4, reply.end(), 0);
         reply[kOffsetCommand] = 0;
         return reply;
       },
       kNoReply, 3},
      {"refused 0xFF", [](const FrameBytes& r, int) { return EchoReply(r, {}, 0xFF); }, kRefusedFF,
       3},
      {"refused 0xFE", [](const FrameBytes& r, int) { return EchoReply(r, {}, 0xFE); }, kRefusedFE,
       3},
      {"refused once",
       [](const FrameBytes& r, int n) { return EchoReply(r, {}, n == 0 ? 0xFF : 0); }, kOk, 2},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLibrary* library = library_;
    const std::size_t before = library->frames().size();
    library->set_responder([&c, library, before](const FrameBytes& request) {
      // When the responder runs, the request it answers is already counted in frames(), so the
      // first try gets n = 0.
      return c.reply(request, static_cast<int>(library->frames().size() - before - 1));
    });
    std::array<uint8_t, kConfigBlockSize> config{};
    EXPECT_EQ(commands().ReadConfigBlock(config), c.result);
    EXPECT_EQ(library->frames().size() - before, c.frames);
  }
}

TEST_F(CommandChannelTest, RefusedSendEndsTheTransaction) {
  library_->set_refuse_writes(true);
  // A send the library refuses gives kSendRefused rather than any of the reply results.
  EXPECT_EQ(commands().BeginTransfer(), kSendRefused);
}

TEST_F(CommandChannelTest, LateReplyOfAnEarlierRequestIsNotTaken) {
  // The first read's reply is lost three times and turns up during the second read, which
  // has the same command at another address.
  std::optional<FrameBytes> stale;
  library_->set_responder([&](const FrameBytes& request) -> std::optional<FrameBytes> {
    std::array<uint8_t, kMaxPayload> payload{};
    // Only the low byte of the address is checked, which is enough to tell 42 from 0.
    if (request[kOffsetAddress] == 42) {
      payload.fill(0xAA);
      stale = EchoReply(request, payload);
      return std::nullopt;
    }
    // The stale reply arrives first; it is skipped, and the same try takes the right one.
    if (stale) library_->DeliverReply(*std::exchange(stale, std::nullopt));
    payload.fill(0xBB);
    library_->DeliverReply(EchoReply(request, payload));
    return std::nullopt;
  });
  std::array<uint8_t, kMaxPayload> out{};
  // Each of the three tries stores its reply and loses it, so the first read ends with kNoReply
  // and leaves a stale reply behind.
  EXPECT_EQ(commands().ReadParams(42, 56, out), kNoReply);
  const std::size_t before = library_->frames().size();
  EXPECT_EQ(commands().ReadParams(0, 56, out), kOk);
  EXPECT_EQ(out[0], 0xBB);
  EXPECT_EQ(library_->frames().size() - before, 1u) << "the stale reply cost no try";
}

TEST_F(CommandChannelTest, ReplyOutsideATransactionIsDropped) {
  FrameBytes unexpected = EchoReply(FrameFromHex("04 00 00 03"));
  // A reply with no transaction waiting leaves nothing pending.
  link_->channel().OnReply(unexpected);
  EXPECT_FALSE(link_->channel().pending());
  std::array<uint8_t, kMaxPayload> payload{};
  payload.fill(7);
  library_->set_responder([&](const FrameBytes& r) { return EchoReply(r, payload); });
  std::array<uint8_t, kConfigBlockSize> config{};
  ASSERT_EQ(commands().ReadConfigBlock(config), kOk);
  // The next transaction gets its own payload of 7 and not the stray reply.
  EXPECT_EQ(config[0], 7);
}

TEST_F(CommandChannelTest, ConcurrentTransactionsEachGetTheirOwnReply) {
  library_->set_responder([](const FrameBytes& request) {
    std::array<uint8_t, kMaxPayload> payload{};
    // Each reply is filled with the low byte of its request's address, so out[0] shows which
    // request a reply answered.
    payload.fill(request[kOffsetAddress]);
    return EchoReply(request, payload);
  });
  auto reader = [this](uint16_t address, int* mismatches) {
    for (int i = 0; i < 50; ++i) {
      std::array<uint8_t, kMaxPayload> out{};
      // A failed read or a reply meant for the other thread's address both count as a mismatch.
      if (commands().ReadParams(address, 56, out) != kOk || out[0] != address) ++*mismatches;
    }
  };
  int mismatches_a = 0, mismatches_b = 0;
  std::thread a(reader, uint16_t{0}, &mismatches_a);
  std::thread b(reader, uint16_t{42}, &mismatches_b);
  a.join();
  b.join();
  EXPECT_EQ(mismatches_a + mismatches_b, 0);
}

}  // namespace
}  // namespace tarvik::device
