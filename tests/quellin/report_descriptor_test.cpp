// Report descriptors as keyboards send them, and some they should not: which top-level
// collections there are, which input reports each has, and where a report read from a node
// with several collections goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_descriptor.h"

namespace quellin {
namespace {

using Bytes = std::vector<uint8_t>;

// A boot keyboard: one collection, unnumbered reports.
const Bytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // desktop, keyboard, application
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00,  //   modifiers
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  //   input
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              //   reserved byte
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x95, 0x05,  //   LEDs
    0x75, 0x01, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03,  //   output
    0x91, 0x01, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65,  //   keys
    0x15, 0x00, 0x25, 0x65, 0x95, 0x06, 0x75, 0x08,  //
    0x81, 0x00,                                      //   input
    0xC0,                                            // end
};

// The keyboard's second interface: consumer (id 2), system control (id 3), the vendor command
// channel with 63-byte reports both ways (id 4) and the output-only indicator status (id 5).
const Bytes kKeyboardInterface = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02,  // consumer control, id 2
    0x19, 0x00, 0x2A, 0x3C, 0x02, 0x15, 0x00, 0x26,  //
    0x3C, 0x02, 0x95, 0x01, 0x75, 0x10, 0x81, 0x00,  //   input
    0xC0,                                            // end
    0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x03,  // system control, id 3
    0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01,  //
    0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05,  //   input
    0x81, 0x01,                                      //   padding
    0xC0,                                            // end
    0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01,        // vendor 0xFF1C:0x0092
    0x85, 0x04, 0x09, 0x01, 0x15, 0x00, 0x26, 0xFF,  //   id 4
    0x00, 0x75, 0x08, 0x95, 0x3F, 0x81, 0x02,        //   63 bytes in
    0x09, 0x01, 0x95, 0x3F, 0x91, 0x02,              //   63 bytes out
    0xC0,                                            // end
    0x05, 0x08, 0x09, 0x89, 0xA1, 0x01, 0x85, 0x05,  // indicator 0x0008:0x0089, id 5
    0x09, 0x01, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02,  //   output only
    0xC0,                                            // end
};

// A vendor collection with 64-byte unnumbered reports inside a nested physical collection,
// a long item before it, and its usage given before its usage page.
const Bytes kVendorNested = {
    0xFE, 0x03, 0x10, 0xAA, 0xBB, 0xCC,  // long item: 3 data bytes
    0x09, 0x01, 0x06, 0x00, 0xFF,        // usage 1, then usage page 0xFF00
    0xA1, 0x01,                          // application
    0x09, 0x02, 0xA1, 0x00,              //   usage 2, physical
    0x15, 0x00, 0x26, 0xFF, 0x00,        //
    0x75, 0x08, 0x95, 0x40, 0x81, 0x02,  //     64 bytes in
    0xC0,                                //   end
    0x09, 0x03, 0x95, 0x40, 0x91, 0x02,  //   64 bytes out
    0xC0,                                // end
};

// A 4-byte usage with its own page, and push and pop around a second report id.
const Bytes kPushAndExtendedUsage = {
    0x05, 0x01,                          // desktop page, overridden by the usage's own
    0x0B, 0x92, 0x00, 0x1C, 0xFF,        // usage 0xFF1C:0x0092
    0xA1, 0x01, 0x85, 0x04,              // application, id 4
    0x75, 0x08, 0x95, 0x02, 0x81, 0x02,  //   input (id 4)
    0xA4, 0x85, 0x06, 0x81, 0x02, 0xB4,  //   push, id 6, input, pop
    0x81, 0x02,                          //   input (id 4 again)
    0xC0,                                // end
    0x09, 0x01, 0xA1, 0x01,              // usage 1 on the desktop page, application
    0x85, 0x07, 0x81, 0x02, 0xC0,        //   id 7, input, end
};

struct Expected {
  uint16_t usage_page;
  uint16_t usage;
  Bytes ids;
};

std::vector<Expected> Summary(const DescriptorLayout& layout) {
  std::vector<Expected> summary;
  for (const TopLevelCollection& c : layout.collections)
    summary.push_back({c.usage_page, c.usage, c.input_report_ids});
  return summary;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.usage_page == b.usage_page && a.usage == b.usage && a.ids == b.ids;
}

void PrintTo(const Expected& e, std::ostream* out) {
  *out << std::hex << e.usage_page << ":" << e.usage << " ids";
  for (uint8_t id : e.ids)
    *out << " " << int{id};
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReportDescriptor, FindsTopLevelCollectionsAndTheirInputReports) {
  const struct Case {
    const char* name;
    Bytes descriptor;
    std::vector<Expected> collections;
    bool numbered;
    bool complete;
  } cases[] = {
      {"boot keyboard", kBootKeyboard, {{0x0001, 0x0006, {0}}}, false, true},
      {"keyboard interface",
       kKeyboardInterface,
       {{0x000C, 0x0001, {2}}, {0x0001, 0x0080, {3}}, {0xFF1C, 0x0092, {4}}, {0x0008, 0x0089, {}}},
       true,
       true},
      {"vendor, nested, long item", kVendorNested, {{0xFF00, 0x0001, {0}}}, false, true},
      {"push, pop and a 4-byte usage",
       kPushAndExtendedUsage,
       {{0xFF1C, 0x0092, {4, 6}}, {0x0001, 0x0001, {7}}},
       true,
       true},
      {"nothing", {}, {}, false, true},
      // Faults: what came before them stays.
      {"cut inside an item",
       Bytes(kKeyboardInterface.begin(), kKeyboardInterface.begin() + 34),
       {{0x000C, 0x0001, {2}}, {0x0001, 0x0080, {}}},
       true,
       false},
      {"long item past the end",
       Cat(kBootKeyboard, {0xFE, 0x05, 0x00, 0x01}),
       {{0x0001, 0x0006, {0}}},
       false,
       false},
      {"collection never ended",
       Bytes(kBootKeyboard.begin(), kBootKeyboard.end() - 1),
       {{0x0001, 0x0006, {0}}},
       false,
       false},
      {"end without a collection", Cat({0xC0}, kBootKeyboard), {}, false, false},
      {"report id 0",
       {0x09, 0x01, 0xA1, 0x01, 0x85, 0x00, 0x81, 0x02, 0xC0},
       {{0x0000, 0x0001, {}}},
       false,
       false},
      {"pop without push", Cat({0xB4}, kBootKeyboard), {}, false, false},
      {"pushes without end", Bytes(64, 0xA4), {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DescriptorLayout layout = ParseReportDescriptor(c.descriptor);
    EXPECT_EQ(Summary(layout), c.collections);
    EXPECT_EQ(layout.numbered, c.numbered);
    EXPECT_EQ(layout.complete, c.complete);
  }
}

TEST(ReportDescriptor, ACutDescriptorKeepsWhatCameBefore) {
  const std::vector<Expected> whole = Summary(ParseReportDescriptor(kKeyboardInterface));
  for (std::size_t cut = 0; cut < kKeyboardInterface.size(); ++cut) {
    SCOPED_TRACE(cut);
    const auto part = Summary(ParseReportDescriptor(std::span(kKeyboardInterface).first(cut)));
    ASSERT_LE(part.size(), whole.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
      EXPECT_EQ(part[i].usage_page, whole[i].usage_page);
      EXPECT_EQ(part[i].usage, whole[i].usage);
      // The last collection may have lost input reports, never gained one.
      EXPECT_LE(part[i].ids.size(), whole[i].ids.size());
      if (i + 1 < part.size()) {
        EXPECT_EQ(part[i].ids, whole[i].ids);
      }
    }
  }
}

Collection On(const std::string& node, uint16_t usage_page, uint16_t usage) {
  return {node, node, 0x0C45, 0x2F8A, usage_page, usage};
}

TEST(ReportDescriptor, RoutesAReportToTheCollectionOfItsNode) {
  const DescriptorLayout shared = ParseReportDescriptor(kKeyboardInterface);
  const DescriptorLayout unreadable;  // the descriptor could not be read
  const DescriptorLayout unnumbered = ParseReportDescriptor(kVendorNested);
  // In hidapi's order, which need not be the descriptor's.
  const std::vector<Collection> node = {On("n", 0x0001, 0x0080), On("n", 0x0008, 0x0089),
                                        On("n", 0x000C, 0x0001), On("n", 0xFF1C, 0x0092)};
  const std::vector<Collection> single = {On("s", 0x0001, 0x0006)};
  const std::vector<Collection> vendor_node = {On("v", 0xFF00, 0x0001), On("v", 0xFF00, 0x0002)};
  const struct Case {
    const char* name;
    const std::vector<Collection>& collections;
    const DescriptorLayout& layout;
    Bytes report;
    int expected;
  } cases[] = {
      {"command reply", node, shared, {0x04, 0x2F, 0x00}, 3},
      {"consumer", node, shared, {0x02, 0xE9, 0x00}, 2},
      {"system control", node, shared, {0x03, 0x01}, 0},
      {"output-only collection has no input", node, shared, {0x05, 0x01}, -1},
      {"unknown report id", node, shared, {0x09, 0x00}, -1},
      {"empty report", node, shared, {}, -1},
      {"no descriptor: no guess", node, unreadable, {0x04, 0x2F}, -1},
      {"one collection owns all", single, unreadable, {0x00, 0x00, 0x04}, 0},
      {"unnumbered", vendor_node, unnumbered, {0x04, 0x01}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RouteInputReport(c.collections, c.layout, c.report), c.expected);
  }
}

}  // namespace
}  // namespace quellin
