// The readers of the two sockets, fed plain bytes in every split a socket could deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simkbd/control_lines.h"
#include "simkbd/device_stream.h"

namespace simkbd {
namespace {

// Builds one output message for the reader: seven header bytes, the last of which is the payload
// length, then the report. ReadSplit expects the pairs 0x1C,0xFF and 0x92,0x00 to come back low
// byte first, as usage page 0xFF1C and usage 0x0092.
std::vector<uint8_t> OutputMessage(const std::vector<uint8_t>& report) {
  const uint8_t header[] = {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, static_cast<uint8_t>(report.size())};
  std::vector<uint8_t> message(sizeof header + report.size());
  std::copy(std::begin(header), std::end(header), message.begin());
  std::copy(report.begin(), report.end(), message.begin() + sizeof header);
  return message;
}

// Collects the payloads in the order the reader gave them, and the reader's broken flag once all
// input has been given.
struct Taken {
  std::vector<std::vector<uint8_t>> payloads;
  bool broken = false;
};

// Feeds the stream in two parts split at `split` and takes every message.
Taken ReadSplit(const std::vector<uint8_t>& stream, std::size_t split) {
  DeviceStreamReader reader;
  Taken taken;
  // A split of 0 makes the first part empty and a split equal to the size makes the second empty,
  // so Append must accept an empty span.
  for (const auto part : {std::span(stream).first(split), std::span(stream).subspan(split)}) {
    reader.Append(part);
    // Drains after each part, because one part may complete no message, one message or several.
    while (auto message = reader.Next()) {
      EXPECT_EQ(message->type, WireType::kOutput);
      EXPECT_EQ(message->usage_page, 0xFF1C);
      EXPECT_EQ(message->usage, 0x0092);
      taken.payloads.push_back(message->payload);
    }
  }
  taken.broken = reader.broken();
  return taken;
}

TEST(SimKbdDeviceStream, EverySplitGivesTheSameMessages) {
  // Covers an ordinary report, an empty one that is a bare header with length 0, and one of 64
  // bytes, the largest length the bad-header case still allows.
  const std::vector<std::vector<uint8_t>> reports = {{4, 1, 0, 1}, {}, std::vector<uint8_t>(64, 7)};
  std::vector<uint8_t> stream;
  for (const auto& report : reports) {
    const auto message = OutputMessage(report);
    stream.insert(stream.end(), message.begin(), message.end());
  }
  // The stream is 11 + 7 + 71 = 89 bytes, so 90 cuts are tried, including every cut inside a
  // header and at both ends.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    SCOPED_TRACE(split);
    const Taken taken = ReadSplit(stream, split);
    EXPECT_EQ(taken.payloads, reports);
    EXPECT_FALSE(taken.broken);
  }
}

TEST(SimKbdDeviceStream, BadHeaderBreaksTheStreamAfterTheGoodMessages) {
  const std::vector<uint8_t> good = OutputMessage({4, 2, 0, 2});
  const struct {
    const char* name;
    std::vector<uint8_t> bad;
  } cases[] = {
      {"wrong magic", {0x5A}},
      {"unknown type, seen before the rest of the header", {0xA5, 'X'}},
      {"length over 64, seen before the payload", {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, 65}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> stream = good;
    stream.insert(stream.end(), c.bad.begin(), c.bad.end());
    // Splitting at 11 / 2 = 5 delivers the good message in two parts, with the bad bytes in the
    // second part, so the good message must be finished and taken before the break.
    const Taken taken = ReadSplit(stream, good.size() / 2);
    EXPECT_EQ(taken.payloads, (std::vector<std::vector<uint8_t>>{{4, 2, 0, 2}}));
    EXPECT_TRUE(taken.broken);
  }
}

// After 1000 whole messages only the 10 bytes of the unfinished one may remain buffered, so
// consumed bytes must be dropped rather than kept.
TEST(SimKbdDeviceStream, OnlyTheUnfinishedMessageIsKept) {
  DeviceStreamReader reader;
  const std::vector<uint8_t> message = OutputMessage(std::vector<uint8_t>(64, 1));
  for (int i = 0; i < 1000; ++i) {
    reader.Append(message);
    // ASSERT stops at the first missing message instead of reporting up to a thousand failures.
    ASSERT_TRUE(reader.Next());
  }
  reader.Append(std::span(message).first(10));
  EXPECT_FALSE(reader.Next());
  EXPECT_EQ(reader.pending(), 10u);
}

std::vector<ControlInput> ReadLines(const std::vector<std::string>& chunks) {
  ControlLineReader reader;
  std::vector<ControlInput> inputs;
  for (const auto& chunk : chunks) {
    reader.Append(chunk);
    while (auto input = reader.Next())
      inputs.push_back(*input);
  }
  return inputs;
}

// Ends every entry with a bar, so an empty line shows as two bars in a row and a line with no
// newline never shows at all.
std::string Describe(const std::vector<ControlInput>& inputs) {
  std::string text;
  for (const auto& input : inputs)
    text += input.too_long ? "<too long>|" : input.line + "|";
  return text;
}

TEST(SimKbdControlLines, LinesInChunks) {
  const std::string long_line(300, 'x');
  const struct {
    const char* name;
    std::vector<std::string> chunks;
    std::string expected;
  } cases[] = {
      {"one line", {"status\n"}, "status|"},
      {"split and ended by CRLF", {"sta", "tus\r", "\n"}, "status|"},
      {"several in one chunk, one empty", {"plug\n\nunplug\nga"}, "plug||unplug|"},
      {"256 characters is the limit", {std::string(256, 'a') + "\n"}, std::string(256, 'a') + "|"},
      {"long line whole", {long_line + "\nstatus\n"}, "<too long>|status|"},
      {"long line answered before its end, rest skipped",
       {long_line, long_line, "tail\nstatus\n"},
       "<too long>|status|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(ReadLines(c.chunks)), c.expected);
  }
}

}  // namespace
}  // namespace simkbd
