// The parts of libQuellin that need no device: selectors, the wire stream and report routing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hid_backend.h"
#include "report_descriptor.h"
#include "selector.h"
#include "sim_stream.h"

namespace quellin {
namespace {

Collection Make(const std::string& device, uint16_t vendor, uint16_t product, uint16_t page,
                uint16_t usage) {
  return {device, device, vendor, product, page, usage};
}

TEST(Selector, MatchesOnlyTheFieldsItsFlagsName) {
  const Collection command = Make("kbd", 0x0C45, 0x2F8A, 0xFF1C, 0x0092);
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
  EXPECT_FALSE(SelectorIsValid({QUELLIN_MATCH_ALL | 0x10, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(SelectorIsValid({QUELLIN_MATCH_ALL, 0, 0, 0, 0, 1}));
}

TEST(Selector, CountsDevicesNotCollections) {
  const std::vector<Collection> present = {
      Make("a", 0x0C45, 0x2F8A, 0xFF1C, 0x0092), Make("a", 0x0C45, 0x2F8A, 0x000C, 0x0001),
      Make("b", 0x0C45, 0x2F8A, 0xFF1C, 0x0092), Make("b", 0x0C45, 0x2F8A, 0x000C, 0x0001),
      Make("c", 0x046D, 0xC52B, 0x0001, 0x0002)};
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_VENDOR, 0x0C45, 0, 0, 0, 0}, present), 2);
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0x000C, 0x0001, 0}, present),
            2);
  EXPECT_EQ(CountMatchingDevices({0, 0, 0, 0, 0, 0}, present), 3);
  EXPECT_EQ(CountMatchingDevices({QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0x0008, 0x0089, 0}, present),
            0);
}

TEST(WireReader, ReassemblesMessagesSplitAnywhere) {
  const std::vector<uint8_t> stream = {
      0xA5, 'H', 0,    0, 0,    0, 5, 0x45, 0x0C, 0x8A, 0x2F, 1,  // hello
      0xA5, 'I', 0x0C, 0, 0x01, 0, 2, 0xFF, 0x02,                 // consumer report
      0xA5, 'P', 0,    0, 0,    0, 1, 0};                         // unplugged
  WireReader reader;
  std::vector<WireMessage> messages;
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

// Consumer control (report 2) and a vendor collection (report 4, a nested collection and a
// 4-byte usage with its own page) on one interface.
const std::vector<uint8_t> kTwoCollectionDescriptor = {
    0x05, 0x0C,                    // usage page (consumer)
    0x09, 0x01,                    // usage (consumer control)
    0xA1, 0x01,                    // collection (application)
    0x85, 0x02,                    //   report id 2
    0x75, 0x10, 0x95, 0x01,        //   size 16, count 1
    0x81, 0x00,                    //   input
    0xC0,                          // end collection
    0x0B, 0x92, 0x00, 0x1C, 0xFF,  // usage (0xFF1C:0x0092)
    0xA1, 0x01,                    // collection (application)
    0x85, 0x04,                    //   report id 4
    0x09, 0x01, 0xA1, 0x02,        //   usage 1, collection (logical)
    0x75, 0x08, 0x95, 0x3F,        //     size 8, count 63
    0x81, 0x02,                    //     input
    0x91, 0x02,                    //     output
    0xC0,                          //   end collection
    0xC0,                          // end collection
};

TEST(ReportDescriptor, FindsTopLevelCollectionsAndTheirInputReports) {
  const auto collections = ParseTopLevelCollections(kTwoCollectionDescriptor);
  ASSERT_EQ(collections.size(), 2u);
  EXPECT_EQ(collections[0].usage_page, 0x000C);
  EXPECT_EQ(collections[0].usage, 0x0001);
  EXPECT_EQ(collections[0].input_report_ids, std::vector<uint8_t>{2});
  EXPECT_EQ(collections[1].usage_page, 0xFF1C);
  EXPECT_EQ(collections[1].usage, 0x0092);
  EXPECT_EQ(collections[1].input_report_ids, std::vector<uint8_t>{4});
}

TEST(ReportDescriptor, ACutDescriptorKeepsWhatWasComplete) {
  for (std::size_t cut = 0; cut < kTwoCollectionDescriptor.size(); ++cut) {
    const auto collections =
        ParseTopLevelCollections(std::span(kTwoCollectionDescriptor).first(cut));
    EXPECT_LE(collections.size(), 2u);
    if (cut >= 15) {
      EXPECT_EQ(collections.at(0).input_report_ids, std::vector<uint8_t>{2});
    }
  }
}

TEST(HidRouting, ReportIdPicksTheCollectionOfASharedNode) {
  const auto layout = ParseTopLevelCollections(kTwoCollectionDescriptor);
  const std::vector<Collection> shared = {Make("n", 0x0C45, 0x2F8A, 0xFF1C, 0x0092),
                                          Make("n", 0x0C45, 0x2F8A, 0x000C, 0x0001)};
  const std::vector<Collection> single = {Make("n", 0x0C45, 0x2F8A, 0x0008, 0x0089)};
  struct Case {
    const std::vector<Collection>* node;
    std::vector<uint8_t> report;
    int expected;
  } cases[] = {
      {&shared, {0x04, 0x00}, 0}, {&shared, {0x02, 0xFF, 0x02}, 1}, {&shared, {0x09, 0x00}, -1},
      {&shared, {}, -1},          {&single, {0x05, 0x02}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RouteInputReport(*c.node, layout, c.report), c.expected);
  }
}

}  // namespace
}  // namespace quellin
