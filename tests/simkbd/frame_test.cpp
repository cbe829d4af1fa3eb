// The simulator's own framing against literal frames written out by hand from the wire
// format, so that a fault shared with the host cannot hide.
#include <gtest/gtest.h>

#include <string_view>

#include "simkbd/frame.h"
#include "simkbd/protocol.h"

namespace simkbd {
namespace {

// The first bytes of a frame in hex, then `fill` for `fill_count` bytes, then zeros.
Frame Literal(std::string_view hex, uint8_t fill = 0, std::size_t fill_count = 0) {
  Frame frame{};
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    frame[at++] = static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  for (std::size_t i = 0; i < fill_count; ++i)
    frame[at++] = fill;
  return frame;
}

struct GoldenFrame {
  const char* name;
  Frame sealed;  // as it goes on the wire, checksum included
};

const GoldenFrame kGolden[] = {
    {"BeginTransfer", Literal("04 01 00 01")},
    {"EndTransfer", Literal("04 02 00 02")},
    {"ReadConfigBlock, 44 bytes at 0", Literal("04 2f 00 03 2c 00 00")},
    {"last 42-byte piece of key table 2 at 1092", Literal("04 50 2a 08 2a 44 04 00", 0xFF, 42)},
    {"full colour piece at 1393", Literal("04 87 38 11 38 71 05 00", 0xFF, 56)},
    {"every covered byte 0xff", Literal("04 c3 3c", 0xFF, 61)},
};

TEST(SimKbdFrame, ChecksumOfGoldenFrames) {
  for (const auto& golden : kGolden) {
    SCOPED_TRACE(golden.name);
    EXPECT_EQ(FrameChecksum(golden.sealed), StoredChecksum(golden.sealed));
    Frame unsealed = golden.sealed;
    unsealed[1] = 0;
    unsealed[2] = 0;
    SealFrame(unsealed);
    EXPECT_EQ(unsealed, golden.sealed);
  }
}

TEST(SimKbdFrame, ChecksumLeavesOutTheFirstThreeBytes) {
  Frame frame = kGolden[0].sealed;
  frame[0] = 0x99;
  frame[1] = 0x77;
  frame[2] = 0x55;
  EXPECT_EQ(FrameChecksum(frame), 0x0001);
}

TEST(SimKbdFrame, FirmwareAnswersGoldenFramesWithGoldenReplies) {
  Memory memory = Memory::Defaults();
  Firmware firmware(memory);
  Frame bad_checksum = kGolden[0].sealed;
  bad_checksum[1] = 0;
  const struct {
    const char* name;
    Frame request;
    Frame reply;
  } cases[] = {
      {"BeginTransfer is answered with its own image", kGolden[0].sealed, kGolden[0].sealed},
      {"a write is acknowledged without its payload", kGolden[3].sealed,
       Literal("04 7a 00 08 2a 44 04 00")},
      {"a bad checksum is answered with 0xfe", bad_checksum, Literal("04 ff 00 01 00 00 00 fe")},
      {"EndTransfer", kGolden[1].sealed, kGolden[1].sealed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(firmware.Handle(c.request).reply, c.reply);
  }
  EXPECT_EQ(memory.key_tables[1092], 0xFF);
  EXPECT_EQ(memory.key_tables[1133], 0xFF);
}

}  // namespace
}  // namespace simkbd
