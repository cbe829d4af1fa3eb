/*
 * Tests IniDocument, which parses INI bytes into sections and keys, answers lookups, and rewrites
 * one value while keeping every other byte. Lookups ignore case in names, search only the first
 * section of a name, take the first matching key, trim blanks, strip one pair of matching quotes,
 * and cap values at 259 UTF-16 units. Writes replace or add a single line, keep the file's line
 * endings and UTF-8 mark, and refuse text that would alter the file's structure. Huge, garbled or
 * oversized input must neither crash nor be half read.
 */
#include "platform/ini_document.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace tarvik::platform {
namespace {

using namespace Qt::StringLiterals;

// Builds a UTF-16 little-endian file: the FF FE mark, then the low byte of each unit before its
// high byte.
QByteArray Utf16Le(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

// Section and key are UTF-16 literals, and an empty expected value means the lookup must find
// nothing.
struct LookupCase {
  const char* name;
  QByteArray file;
  const char16_t* section;
  const char16_t* key;
  std::optional<QString> expected;
};

// Test names carry the case's name, not its bytes (which hold pointers).
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.name;
}

class IniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsTheValueByTheProfileRules) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(IniDocument::FromBytes(c.file).Value(c.section, c.key), c.expected);
}

// 259 x's, the longest value a lookup returns; longer values are cut to exactly this.
const QString k259(259, u'x');

// Among the cases: a second section of the same name is never searched, even when the first lacks
// the key. Quotes are stripped only when the value's first and last characters are the same quote.
// The first '=' splits key from value. Keys before any header, and lines after an unclosed '[',
// belong to no section. A UTF-8 mark is skipped only at the start of the file, so inside a key it
// stays part of the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    testing::Values(
        LookupCase{"plain", "[A]\nk=v\n", u"A", u"k", u"v"_s},
        LookupCase{"section_case", "[Language]\nk=v\n", u"LANGUAGE", u"k", u"v"_s},
        LookupCase{"key_case", "[A]\nLanguage=1\n", u"a", u"LANGUAGE", u"1"_s},
        LookupCase{"first_key_wins", "[A]\nk=1\nK=2\n", u"A", u"k", u"1"_s},
        LookupCase{"first_section_wins", "[A]\nk=1\n[a]\nk=2\n", u"A", u"k", u"1"_s},
        LookupCase{"only_first_section_searched", "[A]\nx=1\n[a]\nk=2\n", u"A", u"k", std::nullopt},
        LookupCase{"trimmed", "[ A ]\n  k \t=  v w \t\n", u"A", u"k", u"v w"_s},
        LookupCase{"double_quotes", "[A]\nk= \" v \" \n", u"A", u"k", u" v "_s},
        LookupCase{"single_quotes", "[A]\nk='v'\n", u"A", u"k", u"v"_s},
        LookupCase{"one_pair_only", "[A]\nk=\"\"v\"\"\n", u"A", u"k", u"\"v\""_s},
        LookupCase{"unmatched_quote", "[A]\nk=\"v'\n", u"A", u"k", u"\"v'"_s},
        LookupCase{"lone_quote", "[A]\nk=\"\n", u"A", u"k", u"\""_s},
        LookupCase{"empty_value", "[A]\nk=\n", u"A", u"k", u""_s},
        LookupCase{"equals_in_value", "[A]\nk=a=b\n", u"A", u"k", u"a=b"_s},
        LookupCase{"cut_at_259", "[A]\nk=" + QByteArray(300, 'x') + "\n", u"A", u"k", k259},
        LookupCase{"kept_at_259", "[A]\nk=" + QByteArray(259, 'x'), u"A", u"k", k259},
        LookupCase{"comment", "[A]\n;k=1\nk=2\n", u"A", u"k", u"2"_s},
        LookupCase{"missing_key", "[A]\nk=1\n", u"A", u"j", std::nullopt},
        LookupCase{"missing_section", "[A]\nk=1\n", u"B", u"k", std::nullopt},
        LookupCase{"key_before_any_section", "k=1\n[A]\n", u"A", u"k", std::nullopt},
        LookupCase{"line_without_equals", "[A]\nk\nk=2\n", u"A", u"k", u"2"_s},
        LookupCase{"unclosed_header_is_no_section", "[B\nk=1\n", u"B", u"k", std::nullopt},
        LookupCase{"crlf", "[A]\r\nk=v\r\nj=w\r\n", u"A", u"k", u"v"_s},
        LookupCase{"lone_cr", "[A]\rk=v\rj=w", u"A", u"j", u"w"_s},
        LookupCase{"no_final_break", "[A]\nk=v", u"A", u"k", u"v"_s},
        LookupCase{"utf8_bom", "\xEF\xBB\xBF[A]\nk=v\n", u"A", u"k", u"v"_s},
        LookupCase{"utf8_text", "[A]\nk=\xE4\xB8\xAD\xEF\xBC\x8C\n", u"A", u"k", u"中，"_s},
        LookupCase{"utf8_key_case", "[\xC3\x84]\n\xC3\xA9=1\n", u"ä", u"É", u"1"_s},
        LookupCase{"mark_inside_a_key_is_kept", "[A]\n\xEF\xBB\xBFk=1\n", u"A", u"\uFEFFk", u"1"_s},
        LookupCase{"mark_inside_a_key_must_match", "[A]\n\xEF\xBB\xBFk=1\n", u"A", u"k",
                   std::nullopt},
        LookupCase{"utf16le_bom", Utf16Le(u"[A]\r\nk=中文\r\n"_s), u"A", u"k", u"中文"_s},
        LookupCase{"empty_file", "", u"A", u"k", std::nullopt}),
    [](const testing::TestParamInfo<LookupCase>& param) { return std::string(param.param.name); });

// 258 units plus a four-byte UTF-8 character make a 260-unit value. A cut at 259 would fall
// between the two surrogates, so the whole pair goes and 258 remain.
TEST(IniDocument, CutDoesNotSplitASurrogatePair) {
  // 258 units, then a character outside the BMP that would straddle the limit.
  const QByteArray file = "[A]\nk=" + QByteArray(258, 'x') + "\xF0\x9F\x98\x80\n";
  const auto value = IniDocument::FromBytes(file).Value(u"A", u"k");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, QString(258, u'x'));
}

// Int skips leading blanks, takes one sign, then digits up to the first other character. No digits
// gives the default, and "0x10" reads as the 0 before the x. Values beyond int saturate at its
// limits. A missing key also gives the default.
TEST(IniDocument, IntReadsLeadingDigits) {
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {{"1", 1},
                        {"  42abc", 42},
                        {"-7", -7},
                        {"+3", 3},
                        {"", 99},
                        {"abc", 99},
                        {"-", 99},
                        {"0x10", 0},
                        {"99999999999", 2147483647},
                        {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) {
    const IniDocument document = IniDocument::FromBytes(QByteArray("[A]\nk=") + c.value);
    EXPECT_EQ(document.Int(u"A", u"k", 99), c.expected) << c.value;
  }
  EXPECT_EQ(IniDocument::FromBytes("[A]\n").Int(u"A", u"k", 5), 5);
}

// Names match without case, so Entries("b") reads [B] and never the later [b]. Comment lines and
// lines without '=' are skipped, repeated keys all appear, and values come trimmed and unquoted.
TEST(IniDocument, EntriesOfASectionInFileOrder) {
  const IniDocument document =
      IniDocument::FromBytes("[a]\nx=0\n[B]\n c = 3\n;d=4\nnoise\na=\"1\"\nc=5\n[b]\nz=9\n");
  const QList<IniEntry> expected = {{u"c"_s, u"3"_s}, {u"a"_s, u"1"_s}, {u"c"_s, u"5"_s}};
  EXPECT_EQ(document.Entries(u"b"), expected);
  EXPECT_EQ(document.Keys(u"B"), QStringList({u"c"_s, u"a"_s, u"c"_s}));
  EXPECT_TRUE(document.Entries(u"missing").isEmpty());
}

struct WriteCase {
  const char* name;
  QByteArray before;
  const char16_t* section;
  const char16_t* key;
  const char16_t* value;
  QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

// Reading the value back shows the change reaches lookups, not only Bytes().
TEST_P(IniWrite, ChangesOnlyTheOneKey) {
  const WriteCase& c = GetParam();
  IniDocument document = IniDocument::FromBytes(c.before);
  ASSERT_TRUE(document.SetValue(c.section, c.key, c.value));
  EXPECT_EQ(document.Bytes(), c.after);
  EXPECT_EQ(document.Value(c.section, c.key), QString::fromUtf16(c.value));
}

// Replacing keeps the key and its spacing up to '=' and drops all after it, the inline "; x"
// included. A new key goes after the section's last non-blank line, and a new section goes at the
// end. A missing final break is added first, in the file's own line ending. UTF-16 input is
// written back as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    testing::Values(
        WriteCase{"replace_in_place", "; top\n[A]\nk = old ; x\nj=2\n\n[B]\nk=3\n", u"a", u"K",
                  u"new", "; top\n[A]\nk =new\nj=2\n\n[B]\nk=3\n"},
        WriteCase{"first_match_replaced", "[A]\nk=1\nk=2\n", u"A", u"k", u"9", "[A]\nk=9\nk=2\n"},
        WriteCase{"add_key_after_last_line", "[A]\nk=1\n\n[B]\nx=1\n", u"A", u"j", u"2",
                  "[A]\nk=1\nj=2\n\n[B]\nx=1\n"},
        WriteCase{"add_key_to_empty_section", "[A]\n[B]\n", u"A", u"k", u"1", "[A]\nk=1\n[B]\n"},
        WriteCase{"add_key_at_end_without_break", "[A]\nk=1", u"A", u"j", u"2", "[A]\nk=1\nj=2\n"},
        WriteCase{"add_section", "[A]\nk=1\n", u"B", u"k", u"2", "[A]\nk=1\n[B]\nk=2\n"},
        WriteCase{"add_section_without_break", "[A]\r\nk=1", u"B", u"k", u"2",
                  "[A]\r\nk=1\r\n[B]\r\nk=2\r\n"},
        WriteCase{"keeps_crlf", "[A]\r\nk=1\r\n", u"A", u"j", u"2", "[A]\r\nk=1\r\nj=2\r\n"},
        WriteCase{"empty_document", "", u"A", u"k", u"v", "[A]\nk=v\n"},
        WriteCase{"keeps_utf8_bom", "\xEF\xBB\xBF[A]\nk=1\n", u"A", u"k", u"2",
                  "\xEF\xBB\xBF[A]\nk=2\n"},
        WriteCase{"keeps_invalid_bytes", "\xFF\xC0\n[A]\nz=\x80\x81\nk=1\n", u"A", u"k", u"2",
                  "\xFF\xC0\n[A]\nz=\x80\x81\nk=2\n"},
        WriteCase{"utf16_rewritten_as_utf8", Utf16Le(u"[A]\r\nk=中\r\nj=1\r\n"_s), u"A", u"j", u"2",
                  "[A]\r\nk=\xE4\xB8\xAD\r\nj=2\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

// Refused: an empty section, a blank key, a CR or LF anywhere, ']' in a section, '=' in a key, and
// a key starting with ';' or '['. A refusal leaves the bytes exactly as they were.
TEST(IniDocument, RefusesNamesAndValuesThatWouldBreakTheFile) {
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
  };
  const Case cases[] = {{u"", u"k", u"v"},    {u"A", u"  ", u"v"},  {u"A", u"k", u"v\nx=1"},
                        {u"A", u"k\r", u"v"}, {u"A]", u"k", u"v"},  {u"A", u"k=1", u"v"},
                        {u"A", u";k", u"v"},  {u"A", u"[B]", u"v"}, {u"A\n[B", u"k", u"v"}};
  const QByteArray before = "[A]\nk=1\n";
  for (const Case& c : cases) {
    IniDocument document = IniDocument::FromBytes(before);
    EXPECT_FALSE(document.SetValue(c.section, c.key, c.value))
        << QString::fromUtf16(c.key).toStdString();
    EXPECT_EQ(document.Bytes(), before);
  }
}

TEST(IniDocument, GarbageNeverCrashesAndStillReadsWhatIsThere) {
  QByteArray garbage;
  // 200 000 bytes of noise; 7919 is odd, so the values cycle through all 256 bytes.
  for (int i = 0; i < 200000; ++i)
    garbage.append(static_cast<char>((i * 7919) % 256));
  garbage.append(QByteArray(3, '\0'));
  // The NUL in "key\0x" stays part of that key's name, and the lookup below passes the name with
  // its explicit length of 5.
  const char tail[] = "\n[ Sec ]\nkey\0x=1\nkey=ok\n";
  garbage.append(tail, sizeof(tail) - 1);
  // A 1 MiB line with no '=' and no break follows the section's keys; it must neither stop parsing
  // nor hide the keys before it.
  garbage.append(QByteArray(1 << 20, 'q'));  // one huge line without a break
  IniDocument document = IniDocument::FromBytes(garbage);
  // The header " Sec " is trimmed and matched without case.
  EXPECT_EQ(document.Value(u"sec", u"key"), u"ok"_s);
  EXPECT_EQ(document.Value(u"sec", QStringView(u"key\0x", 5)), u"1"_s);
  ASSERT_TRUE(document.SetValue(u"sec", u"new", u"v"));
  // Adding a key leaves the noise and the three NULs before the section, the first 200 003 bytes,
  // unchanged.
  EXPECT_TRUE(document.Bytes().startsWith(garbage.left(200003)));
  EXPECT_EQ(document.Value(u"SEC", u"new"), u"v"_s);
}

// Adding kIniFileMaxBytes of comment pushes a valid file over the limit. The whole input is then
// ignored, not partly read.
TEST(IniDocument, InputOverTheLimitIsNotParsed) {
  QByteArray big = "[A]\nk=1\n";
  big.append(QByteArray(kIniFileMaxBytes, ';'));
  EXPECT_FALSE(IniDocument::FromBytes(big).HasSection(u"A"));
}

}  // namespace
}  // namespace tarvik::platform
