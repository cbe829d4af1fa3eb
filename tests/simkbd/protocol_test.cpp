// The command channel of the simulated keyboard, driven through its device socket.
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "raw_client.h"
#include "support/sim_process.h"

namespace tarvik::testing {
namespace {

// The dump names; DumpAll snapshots all of them so a test can show that a command touched nothing
// else.
const std::vector<std::string> kAreas = {"config",    "layout", "keytable0", "keytable1",
                                         "keytable2", "macros", "lighting",  "colours"};

std::map<std::string, std::vector<unsigned char>> DumpAll(const SimProcess& sim) {
  std::map<std::string, std::vector<unsigned char>> areas;
  for (const auto& area : kAreas)
    areas[area] = sim.Dump(area);
  return areas;
}

// Uses a step of 7, so neighbouring bytes always differ.
std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// sim_ is declared before client_, so the process starts first and client_ connects in its member
// initialiser, before SetUp checks that the process is running.
class SimKbdProtocol : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.running()) << sim_.error(); }

  SimProcess sim_;
  RawClient client_{sim_.socket_path()};
};

TEST_F(SimKbdProtocol, HelloNamesTheKeyboardAndItIsPresent) {
  ASSERT_TRUE(client_.connected());
  // The constructor has already taken the 'H' hello; its payload is compared with fixed bytes.
  EXPECT_EQ(client_.hello().payload, (std::vector<uint8_t>{0x45, 0x0C, 0x8A, 0x2F, 1}));
}

TEST_F(SimKbdProtocol, BeginTransferGoldenFrames) {
  const Frame request = MakeFrame(1);
  Frame expected_request{};
  expected_request[0] = 4;
  expected_request[1] = 0x01;  // bytes 3..63 sum to 1
  expected_request[3] = 1;
  ASSERT_EQ(request, expected_request);

  const auto reply = client_.Transact(request);
  ASSERT_TRUE(reply);
  // Accepted with status 0: the reply is the request's image.
  EXPECT_EQ(*reply, expected_request);
}

TEST_F(SimKbdProtocol, ConfigBlockHoldsTheFactoryDefaults) {
  // Command 3 reads the 44-byte config block at address 0.
  const auto reply = client_.Transact(MakeFrame(3, 44, 0));
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)[3], 3);
  EXPECT_EQ((*reply)[4], 44);
  EXPECT_EQ((*reply)[7], 0);
  // The checksum is stored little-endian in bytes 1 and 2 and covers bytes 3..63.
  EXPECT_EQ(static_cast<uint16_t>((*reply)[1] | (*reply)[2] << 8), ChecksumOf(*reply));
  EXPECT_EQ((*reply)[8 + 10], 0) << "current profile";
  EXPECT_EQ((*reply)[8 + 11], 64) << "8 KiB of macro memory";

  std::vector<uint8_t> effects;
  int empty_slots_between = 0;
  // Zeros are counted only after the first effect and before effect 20 appears. The test therefore
  // needs a gap somewhere among effects 1..18 and 20, while zeros after 20 do not count.
  for (int slot = 0; slot < 32; ++slot) {
    const uint8_t effect = (*reply)[8 + 12 + slot];
    if (effect != 0) {
      effects.push_back(effect);
    } else if (!effects.empty() && effects.back() != 20) {
      ++empty_slots_between;
    }
  }
  std::vector<uint8_t> expected(18);
  std::iota(expected.begin(), expected.end(), 1);
  expected.push_back(20);
  EXPECT_EQ(effects, expected);
  EXPECT_GT(empty_slots_between, 0);
  // Payload bytes 8..51 are the 44 config bytes, which must match the dump.
  EXPECT_EQ(std::vector<uint8_t>(reply->begin() + 8, reply->begin() + 52), sim_.Dump("config"));
  // Config byte 11 counts 128-byte units: 64 * 128 = 8192.
  EXPECT_EQ(sim_.Dump("macros").size(), 64u * 128u);
}

TEST_F(SimKbdProtocol, DefaultLayoutSeedsEveryKeyTable) {
  // Command 15 reads the 378-byte layout in six 56-byte pieces and one of 42.
  const auto layout = ReadInPieces(client_, 15, 0, 378);
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, sim_.Dump("layout"));
  for (uint16_t table = 0; table < 3; ++table) {
    EXPECT_EQ(ReadInPieces(client_, 7, static_cast<uint16_t>(table * 378), 378), layout);
  }
}

TEST_F(SimKbdProtocol, KeyTableWriteReadsBackAtItsAddress) {
  const std::vector<uint8_t> table = Pattern(378, 3);
  const auto before = DumpAll(sim_);
  // Writes table 1 at 378; the unchanged neighbours catch a write that runs past either end.
  ASSERT_TRUE(WriteInPieces(client_, 8, 378, table));
  EXPECT_EQ(ReadInPieces(client_, 7, 378, 378), table);
  EXPECT_EQ(sim_.Dump("keytable1"), table);
  EXPECT_EQ(sim_.Dump("keytable0"), before.at("keytable0"));
  EXPECT_EQ(sim_.Dump("keytable2"), before.at("keytable2"));
}

TEST_F(SimKbdProtocol, LightingReadAlwaysCarries56Bytes) {
  const std::vector<uint8_t> block_defaults = {
      1, 4, 1, 0,   255, 255, 0, 0,   8,   255, 255, 255, 255, 0,   0,   255, 255, 0,
      0, 0, 0, 255, 255, 0,   0, 255, 255, 255, 0,   0,   255, 255, 255, 0,   0};
  // The lighting page is 126 bytes, three 42-byte blocks. A length-1 read at 84 still returns the
  // whole last block, 84..125.
  const auto reply = client_.Transact(MakeFrame(5, 1, 84));
  ASSERT_TRUE(reply);
  ASSERT_EQ((*reply)[7], 0);
  std::vector<uint8_t> block(reply->begin() + 8, reply->begin() + 8 + 42);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 35), block_defaults);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 35, block.end()), std::vector<uint8_t>(7, 0));

  const std::vector<uint8_t> colour = {9, 8, 7};
  // Writes at 42 + 5 = 47, offset 5 of profile 1's block. Byte 5 of profile 0's block keeps its
  // default of 255.
  ASSERT_EQ((*client_.Transact(MakeFrame(6, 3, 42 + 5, colour)))[7], 0);
  const auto lighting = sim_.Dump("lighting");
  ASSERT_EQ(lighting.size(), 126u);
  EXPECT_EQ(std::vector<uint8_t>(lighting.begin() + 47, lighting.begin() + 50), colour);
  EXPECT_EQ(lighting[5], 255) << "profile 0's block is untouched";
}

TEST_F(SimKbdProtocol, ColourWriteLandsInTheProfilesMap) {
  const std::vector<uint8_t> rgb = Pattern(56, 40);
  // Address 2 * 512 + 10 * 3 = 1054 is entry 10 of the third map at 3 bytes per entry, so the 56
  // bytes fill 1054..1109.
  ASSERT_EQ((*client_.Transact(MakeFrame(17, 56, 2 * 512 + 10 * 3, rgb)))[7], 0);
  const auto colours = sim_.Dump("colours");
  ASSERT_EQ(colours.size(), 1536u);
  EXPECT_EQ(std::vector<uint8_t>(colours.begin() + 1054, colours.begin() + 1110), rgb);
}

TEST_F(SimKbdProtocol, ConfigWriteResizesTheMacroArea) {
  auto config = sim_.Dump("config");
  // A macro area of 2 units of 128 bytes is 256 bytes, so address 255 is accepted and 256 is
  // refused.
  config[11] = 2;
  config[10] = 1;
  ASSERT_EQ((*client_.Transact(MakeFrame(4, 44, 0, config)))[7], 0);
  EXPECT_EQ(sim_.Dump("config"), config);
  EXPECT_EQ(sim_.Dump("macros").size(), 256u);
  EXPECT_EQ((*client_.Transact(MakeFrame(10, 1, 255, std::vector<uint8_t>{7})))[7], 0);
  EXPECT_EQ((*client_.Transact(MakeFrame(10, 1, 256, std::vector<uint8_t>{7})))[7], 0xFF);
  EXPECT_EQ(sim_.Dump("macros").back(), 7);
}

struct RefusalCase {
  const char* name;
  Frame request;
  uint8_t status;
};

Frame WithBadChecksum(Frame frame) {
  // Flips the low bit of the checksum, which draws status 0xFE and tells it apart from 0xFF.
  frame[1] ^= 0x01;
  return frame;
}

Frame WithReportId(Frame frame, uint8_t id) {
  frame[0] = id;
  return frame;
}

TEST_F(SimKbdProtocol, RefusedFramesLeaveMemoryUntouched) {
  const std::vector<uint8_t> data = Pattern(56, 1);
  // Each case ends just past a limit. Key tables are 3 * 378 = 1134 bytes, so 56 bytes at 1079 end
  // at 1135. Macros hold 8192 bytes, a piece over 56 bytes does not fit, the layout is 378 bytes,
  // lighting 126 and colours 1536.
  const std::vector<RefusalCase> cases = {
      {"key table past its end", MakeFrame(8, 56, 1134 - 55, data), 0xFF},
      {"key table read past its end", MakeFrame(7, 2, 1133), 0xFF},
      {"macro write past 8 KiB", MakeFrame(10, 1, 8192, data), 0xFF},
      {"macro piece longer than a frame", MakeFrame(10, 57, 0, data), 0xFF},
      {"default layout past its end", MakeFrame(15, 4, 375), 0xFF},
      {"lighting read reaching past the page", MakeFrame(5, 1, 85), 0xFF},
      {"lighting write past the page", MakeFrame(6, 2, 139, data), 0xFF},
      {"colours past the third map", MakeFrame(17, 3, 1534, data), 0xFF},
      {"config block of 43 bytes", MakeFrame(4, 43, 0, data), 0xFF},
      {"config block at address 1", MakeFrame(4, 44, 1, data), 0xFF},
      {"config read of the wrong length", MakeFrame(3, 56, 0), 0xFF},
      {"unknown command 11", MakeFrame(11, 4, 0, data), 0xFF},
      {"unknown command 0", MakeFrame(0), 0xFF},
      {"unknown command 255", MakeFrame(255, 4, 0, data), 0xFF},
      {"wrong report id", WithReportId(MakeFrame(8, 4, 0, data), 3), 0xFF},
      {"bad checksum on a key table write", WithBadChecksum(MakeFrame(8, 56, 0, data)), 0xFE},
      {"bad checksum on a config write", WithBadChecksum(MakeFrame(4, 44, 0, data)), 0xFE},
  };
  const auto before = DumpAll(sim_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = client_.Transact(c.request);
    ASSERT_TRUE(reply);
    // Even the frame with report id 3 is answered with report id 4.
    EXPECT_EQ((*reply)[0], 4);
    EXPECT_EQ((*reply)[3], c.request[3]) << "command echoed";
    EXPECT_EQ((*reply)[7], c.status);
    EXPECT_EQ(static_cast<uint16_t>((*reply)[1] | (*reply)[2] << 8), ChecksumOf(*reply));
  }
  // A single snapshot comparison shows that no refused frame changed any area.
  EXPECT_EQ(DumpAll(sim_), before);
}

TEST_F(SimKbdProtocol, ShortReportsAreRefusedOrIgnored) {
  const std::vector<uint8_t> ten = {4, 0, 0, 7, 2, 0, 0, 0, 0, 0};
  // Ten bytes are enough to hold a read command 7 of length 2, which is refused with 0xFF.
  ASSERT_TRUE(client_.SendOutput(kCommandPage, kCommandUsage, ten));
  const auto reply = client_.ReceiveReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)[3], 7);
  EXPECT_EQ((*reply)[7], 0xFF);

  const std::vector<uint8_t> three = {4, 0, 0};
  ASSERT_TRUE(client_.SendOutput(kCommandPage, kCommandUsage, three));
  EXPECT_TRUE(client_.NextMessageIsReplyTo(MakeFrame(1))) << "nothing for the 3-byte report";
  // Three frames, counting the 3-byte report even though it got no reply, the 10-byte report and
  // the begin frame.
  EXPECT_NE(sim_.Control("status").find("frames=3 "), std::string::npos);
}

TEST_F(SimKbdProtocol, IndicatorReportIsRememberedNotAnswered) {
  EXPECT_NE(sim_.Control("status").find("indicator=-"), std::string::npos);
  const std::vector<uint8_t> indicator = {0x05, 0x03};
  // Page 0x0008, usage 0x0089 is stored and shown as hex in status; before any such report it
  // shows "-".
  ASSERT_TRUE(client_.SendOutput(0x0008, 0x0089, indicator));
  EXPECT_TRUE(client_.NextMessageIsReplyTo(MakeFrame(1))) << "nothing for the indicator";
  EXPECT_NE(sim_.Control("status").find("indicator=0503"), std::string::npos);
  // Only the begin frame counts, so the indicator report is not counted as a frame.
  EXPECT_NE(sim_.Control("status").find("frames=1 "), std::string::npos);
}

// A lower bound only: a busy machine may add any delay. The exact times are checked without
// a clock in keyboard_test.cpp.
TEST(SimKbdTiming, ReplyLeavesNoEarlierThanTwoLatenciesAfterTheRequest) {
  SimProcess sim(WithLatency(25));
  ASSERT_TRUE(sim.running()) << sim.error();
  RawClient client(sim.socket_path());
  // Runs at 25 ms and then at 5 ms after the control change, requiring at least 50 ms and then 10
  // ms.
  for (const int latency : {25, 5}) {
    if (latency != 25) {
      ASSERT_EQ(sim.Control("latency " + std::to_string(latency)), "ok");
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.Transact(MakeFrame(1)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(2 * latency));
  }
  EXPECT_NE(sim.Control("status").find("latency=5 "), std::string::npos);
}

}  // namespace
}  // namespace tarvik::testing
