// The parts of libQuellin that need no device: selectors and the wire stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector.h"
#include "sim_stream.h"

namespace quellin {
namespace {

// The same string fills both leading fields of Collection, so each device here owns one node named
// after it, and collections made with one name count as one device.
Collection Make(const std::string& device, uint16_t vendor, uint16_t product, uint16_t page,
                uint16_t usage) {
  return {device, device, vendor, product, page, usage};
}

TEST(Selector, MatchesOnlyTheFieldsItsFlagsName) {
  const Collection command = Make("kbd", 0x0C45, 0x2F8A, 0xFF1C, 0x0092);
  // Selector fields run flags, vendor, product, usage page, usage, then a last field kept at zero.
  // With all flags set, one differing field is enough to miss. With flags 0 nothing is compared,
  // so 1, 2, 3, 4 still matches.
  struct Case {
    QuellinUnitSelector selector;
    bool matches;
  } cases[] = {
      {{QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0xFF1C, 0x0092, 0}, true},
      {{QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0xFF1C, 0x0093, 0}, false},
      {{QUELLIN_MATCH_ALL, 0x0C45, 0x2F8B, 0xFF1C, 0x0092, 0}, false},
      {{QUELLIN_MATCH_ALL, 0x0C46, 0x2F8A, 0xFF1C, 0x0092, 0}, false},
      {{QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0x000C, 0x0092, 0}, false},
      {{QUELLIN_MATCH_VENDOR | QUELLIN_MATCH_PRODUCT, 0x0C45, 0x2F8A, 0x1, 0x1, 0}, true},
      {{QUELLIN_MATCH_USAGE_PAGE, 0x9999, 0x9999, 0xFF1C, 0x1, 0}, true},
      {{QUELLIN_MATCH_USAGE, 0, 0, 0, 0x0092, 0}, true},
      {{0, 1, 2, 3, 4, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.selector.flags << " " << c.selector.vendor_id
                                    << " " << c.selector.product_id << " " << c.selector.usage_page
                                    << " " << c.selector.usage);
    EXPECT_EQ(SelectorMatches(c.selector, command), c.matches);
  }
}

TEST(Selector, RefusesUnknownFlagsAndReservedBits) {
  EXPECT_TRUE(SelectorIsValid({QUELLIN_MATCH_ALL, 0, 0, 0, 0, 0}));
  // A flag bit the selector does not define, or a nonzero last field, makes the selector invalid.
  EXPECT_FALSE(SelectorIsValid({QUELLIN_MATCH_ALL | 0x10, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(SelectorIsValid({QUELLIN_MATCH_ALL, 0, 0, 0, 0, 1}));
}

TEST(Selector, CountsDevicesNotCollections) {
  const std::vector<Collection> present = {
      Make("a", 0x0C45, 0x2F8A, 0xFF1C, 0x0092), Make("a", 0x0C45, 0x2F8A, 0x000C, 0x0001),
      Make("b", 0x0C45, 0x2F8A, 0xFF1C, 0x0092), Make("b", 0x0C45, 0x2F8A, 0x000C, 0x0001),
      Make("c", 0x046D, 0xC52B, 0x0001, 0x0002)};
  // Vendor 0x0C45 hits four collections spread over devices a and b, giving 2. The consumer
  // selector below hits one collection on each of a and b, also 2. Flags 0 takes in a, b and c.
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_VENDOR, 0x0C45, 0, 0, 0, 0}, present), 2);
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0x000C, 0x0001, 0}, present),
            2);
  EXPECT_EQ(CountMatchingDevices({0, 0, 0, 0, 0, 0}, present), 3);
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0x0008, 0x0089, 0}, present),
            0);
}

TEST(WireReader, ReassemblesMessagesSplitAnywhere) {
  // Each message is a seven-byte header, then the payload. The header holds a leading 0xA5, a type
  // letter, usage page and usage as little-endian pairs, and a payload length. In the consumer
  // report, 0x0C, 0 gives page 0x000C and length 2 covers 0xFF, 0x02.
  const std::vector<uint8_t> stream = {
      0xA5, 'H', 0,    0, 0,    0, 5, 0x45, 0x0C, 0x8A, 0x2F, 1,  // hello
      0xA5, 'I', 0x0C, 0, 0x01, 0, 2, 0xFF, 0x02,                 // consumer report
      0xA5, 'P', 0,    0, 0,    0, 1, 0};                         // unplugged
  WireReader reader;
  std::vector<WireMessage> messages;
  // Appending one byte at a time tries every split point; after each byte the inner loop takes
  // every message that byte completes.
  for (uint8_t byte : stream) {
    reader.Append({&byte, 1});
    WireMessage message;
    while (reader.Next(message) == WireReader::Result::kMessage)
      messages.push_back(message);
  }
  ASSERT_EQ(messages.size(), 3u);
  const Hello hello = DecodeHello(messages[0]);
  EXPECT_EQ(hello.vendor_id, 0x0C45);
  EXPECT_EQ(hello.product_id, 0x2F8A);
  EXPECT_TRUE(hello.present);
  EXPECT_EQ(messages[1].type, simkbd::WireType::kInput);
  EXPECT_EQ(messages[1].usage_page, 0x000C);
  EXPECT_EQ(messages[1].usage, 0x0001);
  EXPECT_EQ(messages[1].payload, (std::vector<uint8_t>{0xFF, 0x02}));
  EXPECT_EQ(messages[2].type, simkbd::WireType::kPresence);
  EXPECT_EQ(messages[2].payload, std::vector<uint8_t>{0});
}

TEST(WireReader, RefusesABadHeaderBeforeItsLengthArrives) {
  // Two bytes are enough to know: the reader must not wait for a payload that never comes.
  for (const std::vector<uint8_t>& start :
       {std::vector<uint8_t>{0x00}, std::vector<uint8_t>{0xA5, 'Z'},
        std::vector<uint8_t>{0xA5, 'O'}}) {
    WireReader reader;
    reader.Append(start);
    WireMessage message;
    EXPECT_EQ(reader.Next(message), WireReader::Result::kError);
  }
}

}  // namespace
}  // namespace quellin
