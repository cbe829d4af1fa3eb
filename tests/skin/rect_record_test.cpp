// Rectangle records: the "%d,%d,%d,%d" reading, the missing-key default and text that gives
// no record.
#include <gtest/gtest.h>

#include <QString>

#include "skin/rect_record.h"

namespace tarvik::skin {
namespace {

struct RecordCase {
  const char* text;
  RectRecord expected;
};

class RecordText : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordText, ReadsAsExpected) {
  EXPECT_EQ(ParseRectRecord(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

constexpr int kMax = kRectCoordinateLimit;
const RectRecord kMissing{1, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Texts, RecordText,
    ::testing::Values(RecordCase{"10,20,30,40", {10, 20, 30, 40}},
                      RecordCase{"10,20,30,40,x", {10, 20, 30, 40}},  // rest ignored
                      RecordCase{"10,20,30,40junk", {10, 20, 30, 40}},
                      RecordCase{"1,1,1,1,x", kMissing},
                      RecordCase{"10, 20,\t30, 40", {10, 20, 30, 40}},  // blanks before numbers
                      RecordCase{"+10,+20,+30,+40", {10, 20, 30, 40}},
                      RecordCase{"-5,-7,30,40", {-5, -7, 30, 40}},
                      // No negative sizes: a control never gets one.
                      RecordCase{"10,20,-30,-40", {10, 20, 0, 0}},
                      // Clamped where an int or a window system would overflow.
                      RecordCase{"99999999999999999999,20,30,40", {kMax, 20, 30, 40}},
                      RecordCase{"-99999999999,20,2147483648,40", {-kMax, 20, kMax, 40}},
                      // Not four numbers: read as a missing record.
                      RecordCase{"", kMissing}, RecordCase{"abc", kMissing},
                      RecordCase{"10,20", kMissing}, RecordCase{"10,20,30", kMissing},
                      RecordCase{"10,20,30,", kMissing}, RecordCase{"10 ,20,30,40", kMissing},
                      RecordCase{"10;20;30;40", kMissing}, RecordCase{"0x10,20,30,40", kMissing},
                      RecordCase{",,,", kMissing}, RecordCase{"-,-,-,-", kMissing},
                      RecordCase{"\xef\xbc\x91,2,3,4", kMissing}));  // full-width digit one

TEST(RectRecord, MissingKeySectionOrFileGivesOneOneOneOne) {
  const auto layout = platform::IniDocument::FromBytes("[BUTTONINFO]\nKEY_01E=10,20,30,40\n");
  EXPECT_EQ(ReadRectRecord(layout, u"BUTTONINFO", u"KEY_01E"), (RectRecord{10, 20, 30, 40}));
  EXPECT_EQ(ReadRectRecord(layout, u"buttoninfo", u"key_01e"), (RectRecord{10, 20, 30, 40}));
  EXPECT_EQ(ReadRectRecord(layout, u"BUTTONINFO", u"KEY_01F"), kMissing);
  EXPECT_EQ(ReadRectRecord(layout, u"BUTTONINFO2", u"KEY_01E"), kMissing);
  EXPECT_EQ(ReadRectRecord(platform::IniDocument(), u"BUTTONINFO", u"KEY_01E"), kMissing);
  EXPECT_TRUE(kMissing.IsUnplaced());
  EXPECT_FALSE((RectRecord{1, 2, 50, 20}).IsUnplaced());
}

}  // namespace
}  // namespace tarvik::skin
