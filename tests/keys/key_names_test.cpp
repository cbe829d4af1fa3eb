/*
 * Tests how keys get their displayed names, how typed names map back to key codes, and how the
 * list positions of the key selection list map to key codes. Names come from the key records or
 * from the loaded language texts, with a filled number format for keys without a name. The fixture
 * resets the language texts around each test, and its helper writes and loads a small language
 * file, so each test starts from the built-in texts and can then replace some of them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "keys/key_codes.h"
#include "keys/key_functions.h"
#include "keys/key_names.h"
#include "keys/vk_map.h"
#include "qstring_printer.h"
#include "text/language_texts.h"

namespace tarvik::keys {
namespace {

class KeyNames : public ::testing::Test {
 protected:
  // Resetting in both places keeps texts loaded by one test from changing the names expected by
  // the next.
  void SetUp() override { text::ResetLanguageTexts(); }
  void TearDown() override { text::ResetLanguageTexts(); }

  // Loads a language file whose English section holds `lines` ("KEY=text").
  void LoadEnglish(const QStringList& lines) {
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath("language.ini");
    QFile file(path);
    // Truncate matters because a test may load twice: the second file fully replaces the first.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[LANGUAGE]\nlanguage=1\n[ENGINSH]\n");
    file.write(lines.join('\n').toUtf8());
    file.close();
    text::LoadLanguageTexts(path);
  }

  QTemporaryDir dir_;
};

// Records without a name fall back to the built-in unknown-key format, which prints at least three
// lowercase hex digits, so 0x1137 still gives four.
TEST_F(KeyNames, NameKeysByTheirRecordOrAsUnknown) {
  const struct {
    KeyCode code;
    const char* name;
  } cases[] = {
      {0x0A5, "Unknown Key: 0a5"},
      {0x000, "Unknown Key: 000"},
      {0x17F, "Unknown Key: 17f"},
      {0x0C8, "Unknown Key: 0c8"},    // no key code, though its index is that of ↑
      {0x1137, "Unknown Key: 1137"},  // nor Print Screen's
      {0x01E, "A"},
      {0x01A, "´"},
      {0x027, "ç"},
      {0x056, "\\"},
      {0x073, "/"},
      {0x148, "↑"},
      {0x045, "Pause"},
      {0x146, "Break"},
      {0x136, "Right Shift"},
      {0x17E, "Calendar"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyName(c.code), QString::fromUtf8(c.name)) << c.name;
}

// Each virtual key goes through the virtual-key map to an index and back to a key code before the
// name is read.
TEST_F(KeyNames, NameTheAbnt2PunctuationKeysByTheirVirtualKeys) {
  const struct {
    uint8_t vk;
    const char* name;
  } cases[] = {
      {0xDB, "´"},   // VK_OEM_4
      {0xBA, "ç"},   // VK_OEM_1
      {0xDE, "~"},   // VK_OEM_7
      {0xBF, ";"},   // VK_OEM_2
      {0xE2, "\\"},  // VK_OEM_102
      {0xC1, "/"},   // VK_ABNT_C1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyName(KeyCodeOf(VkMapEntry(c.vk))), QString::fromUtf8(c.name)) << c.name;
  }
}

// Case and blanks are ignored, so "num 7" matches "Num7". The unknown-key text, an empty or blank
// string and unmatched names all give 0.
TEST_F(KeyNames, FindKeysByNameWithoutCaseOrBlanks) {
  const struct {
    const char* typed;
    KeyCode code;
  } cases[] = {
      {"A", 0x01E},
      {"a", 0x01E},
      {"F12", 0x058},
      {"f12", 0x058},
      {"Num7", 0x047},
      {"num 7", 0x047},
      {"Right Shift", 0x036},
      {"rightshift", 0x036},
      {"Unknown Key: 0a5", 0},
      {"", 0},
      {"  ", 0},
      {"G3", 0},
      {"Nope", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyCodeOfName(QString::fromUtf8(c.typed)), c.code) << c.typed;
}

TEST_F(KeyNames, MediaKeysAndFunctionsUseTheirLanguageTexts) {
  EXPECT_EQ(KeyName(0x110), text::Text("MEDIA_PREV_TRACK_4"));
  // Without a language file, this key's name is the default text of its language key.
  EXPECT_EQ(KeyName(0x110), "Hello world");  // until a language file is loaded
  const char* const editing[] = {"Open",  "New",  "Undo",       "Save",  "Copy", "Cut",
                                 "Paste", "Find", "Select All", "Zoom-", "Zoom+"};
  for (int i = 0; i < kKeyFunctionCount; ++i)
    EXPECT_EQ(KeyFunctionName(i), editing[i]);
  // Indexes outside 0 to count-1 give an empty name for both key functions and media functions.
  EXPECT_EQ(KeyFunctionName(-1), "");
  EXPECT_EQ(KeyFunctionName(kKeyFunctionCount), "");
  EXPECT_EQ(MediaFunctionName(kMediaFunctionCount), "");

  QStringList lines;
  for (const MediaFunction& media : kMediaFunctions) {
    lines << QString("%1=media %2").arg(media.language_key).arg(media.code, 0, 16);
  }
  // Function index 9 reads the language key numbered 10, so "Zoom-" becomes "Diminuir".
  lines << "FUNC_KEY_DESC10=Diminuir";
  LoadEnglish(lines);
  for (int i = 0; i < kMediaFunctionCount; ++i) {
    const QString expected = QString("media %1").arg(kMediaFunctions[i].code, 0, 16);
    EXPECT_EQ(KeyName(kMediaFunctions[i].code), expected);
    EXPECT_EQ(MediaFunctionName(i), expected);
  }
  EXPECT_EQ(KeyFunctionName(9), "Diminuir");
}

TEST_F(KeyNames, FillTheUnknownKeyTextOfTheLanguageFile) {
  // Only the first integer conversion is filled: %04X with 0xA5 gives 00A5, and %s stays as
  // written.
  LoadEnglish({"UNKNOWN_KEY=Tecla %04X (%s)"});
  EXPECT_EQ(KeyName(0x0A5), "Tecla 00A5 (%s)");
}

TEST_F(KeyNames, AreCutTo259Characters) {
  const QString padding(250, u'a');
  LoadEnglish({"UNKNOWN_KEY=" + padding + "%032x"});
  // 250 letters plus 32 digits would make 282 characters. The cut keeps 259, so only 9 zeros
  // remain.
  EXPECT_EQ(KeyName(0x0A5), padding + QString(9, u'0'));

  // A pair of UTF-16 units is never split: the whole character goes.
  LoadEnglish({"UNKNOWN_KEY=" + padding + "%08x" + QString::fromUtf8("😀")});
  // 250 plus 8 digits is 258. The emoji takes two UTF-16 units, and adding both would reach 260,
  // so the whole emoji is dropped.
  EXPECT_EQ(KeyName(0x0A5), padding + "000000a5");
}

TEST(FillNumberFormat, FillsOnlyTheFirstIntegerConversion) {
  const struct {
    const char* format;
    unsigned value;
    const char* text;
  } cases[] = {
      {"Unknown Key: %03x", 0x0A5, "Unknown Key: 0a5"},
      {"Unknown Key: %03x", 0x15B, "Unknown Key: 15b"},
      {"Unknown Key: %03x", 0x1137, "Unknown Key: 1137"},
      {"%X", 0xA5, "A5"},
      {"%#x", 0xA5, "0xa5"},
      {"%d", 165, "165"},
      {"%5u|", 165, "  165|"},
      {"%-5x|", 0xA5, "a5   |"},
      {"%.4x", 0xA5, "00a5"},
      {"%lx", 0xA5, "a5"},
      {"%o", 8, "10"},
      {"100%% %x", 0xA5, "100% a5"},
      {"%x %x", 0xA5, "a5 %x"},
      {"%s %n %x", 0xA5, "%s %n a5"},  // nothing but an integer conversion reads the value
      {"no conversion", 0xA5, "no conversion"},
      {"trailing %", 0xA5, "trailing %"},
      {"trailing %08", 0xA5, "trailing %08"},
      {"%0999999999x", 0xA5, "000000000000000000000000000000a5"},  // width capped at 32
      {"", 0xA5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillNumberFormat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text))
        << c.format;
  }
}

// Positions 0 to 105 are the list's entries. Each must give a key whose position maps back to it
// and whose list name is its key name.
TEST(KeySelectionList, FindsRecordsByListPosition) {
  for (int position = 0; position < 106; ++position) {
    const KeyCode code = ListCode(position);
    ASSERT_NE(code, 0) << position;
    EXPECT_EQ(ListPositionOf(code), position);
    EXPECT_EQ(ListName(position), KeyName(code));
  }
  EXPECT_EQ(ListCode(0), 0x01E);
  EXPECT_EQ(ListName(0), "A");
  EXPECT_EQ(ListCode(103), 0x036);  // the lower of the two Right Shift records
  EXPECT_EQ(ListCode(105), 0x15C);
  // Keys outside the list carry a position with bit 0x8000 set, for example 0x8015 for Sys Req. An
  // empty record gives 0xFFFF.
  EXPECT_EQ(ListCode(0x8015), 0x054);  // keys outside the list keep their place too
  EXPECT_EQ(ListPositionOf(0x054), 0x8015);
  EXPECT_EQ(ListPositionOf(0x0A5), 0xFFFF);
  for (int missing : {-1, 106, 0x8000, 0xFFFF, 0x10000}) {
    EXPECT_EQ(ListCode(missing), 0) << missing;
    EXPECT_EQ(ListName(missing), "") << missing;
  }
}

}  // namespace
}  // namespace tarvik::keys
