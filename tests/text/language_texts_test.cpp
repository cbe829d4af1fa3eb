/*
 * Tests the process-wide language texts: how the section is chosen from the file, the built-in
 * texts before any load, the ordered table of slot keys, loading that fills or blanks slots,
 * caption reloads, per-call direct reads, and reads racing a load from other threads.
 */
#include "text/language_texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <string>
#include <thread>
#include <vector>

#include "text/language_keys.h"

namespace tarvik::text {
namespace {

using namespace Qt::StringLiterals;

class LanguageTexts : public testing::Test {
 protected:
  // The texts are global, so each test starts and ends with the built-in ones and none leaks into
  // the next.
  void SetUp() override { ResetLanguageTexts(); }
  void TearDown() override { ResetLanguageTexts(); }

  // Overwrites the one language.ini in the temporary folder and returns its path, so later writes
  // change what an earlier path reads. A failed open is recorded, but the path is still returned.
  QString Write(const QByteArray& bytes) {
    const QString path = dir_.filePath(u"language.ini"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }

  QTemporaryDir dir_;
};

TEST_F(LanguageTexts, SectionChoice) {
  struct Case {
    const char* file;
    const char16_t* section;
  };
  // The test expects key and section names to match in any case with spaces trimmed, and only a
  // value reading as 1 to pick ENGINSH, even with a leading zero and trailing letters. Any other
  // value, an empty file, a file without a LANGUAGE section, or a missing file gives CHINESE.
  const Case cases[] = {
      {"[LANGUAGE]\nlanguage=1\n", u"ENGINSH"},   {"[language]\nLANGUAGE = 1 \n", u"ENGINSH"},
      {"[LANGUAGE]\nlanguage=0\n", u"CHINESE"},   {"[LANGUAGE]\nlanguage=2\n", u"CHINESE"},
      {"[LANGUAGE]\nlanguage=\n", u"CHINESE"},    {"[ENGINSH]\nlanguage=1\n", u"CHINESE"},
      {"[LANGUAGE]\nlanguage=01x\n", u"ENGINSH"}, {"", u"CHINESE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageSection(Write(c.file)), QString::fromUtf16(c.section)) << c.file;
  }
  EXPECT_EQ(LanguageSection(dir_.filePath(u"missing.ini"_s)), u"CHINESE"_s);
}

TEST_F(LanguageTexts, BuiltInTextsBeforeLoading) {
  struct Case {
    const char* key;
    const char16_t* text;
  };
  const Case cases[] = {
      {"MACRO_ACTION_RECORD_DELAY", u"RecordDelay"},
      {"MACRO_ERR_MAX", u"The maximum number of macro: %d   "},
      {"MACRO_ERR_SAME", u"Same macro name!   "},
      {"MACRO_ACTION_CLEAR_CONFIRM", u"Really need to clear the macro action? "},
      {"MACRO_ACTION_ERR_DELAY_MAX", u"Maximum delay time is: %d(ms) "},
      {"EXTRA_MACRO_TOO_LONG",
       u"Macro space exceeds the hardware space.\r\n Please reduce the number of macros or "
       u"macro action number\uFF0Cand then download."},
      {"UNKNOWN_KEY", u"Unknown Key: %03x"},
      {"MACRO_KEYS_TISHI", u"hello world"},
      {"MEDIA_Next_TRACK_5", u"Hello world"},
      {"FUNC_KEY_DESC9", u"Select All"},
      {"FUNC_KEY_DESC11", u"Zoom+"},
      {"MACRO_DELETE_CONFIRM_OF_KEYS",
       u"Detect some key points to set this macro, \n  really need to remove this macro?  "},
      {"KEY_PROMPT_SET", u"Keys, Set: "},
      {"PROFILE_SEELCT_PROMPT2",
       u"When fast switch scene mode, you must first close the editor dialog box."},
      {"PROFILE_FORMAT_ERROR", u"wrong file format, revert to the default values: \n  %s"},
      {"PROFILE_NEW", u"\\The new contextual  mode"},
      {"PROFILE_TIP", u"The current contextual  mode: "},
      {"KEYBOARD_TRAY_DESC", u"Pandrel"},
      {"MAIN_CAPTION", u"Gaming Keyboard Settings"},
      {"MAIN_BUTTON_KORVEN_VER", u""},
      {"MAIN_NO_DEVICE_PROMPT",
       u"Device is not detected\uFF0Cthe key settings can not be displayed! "},
      {"PROFILE_CANCLE", u"hello"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(c.key), QString::fromUtf16(c.text)) << c.key;
  // An unknown key and a directly read key both give a null string.
  EXPECT_EQ(Text("NO_SUCH_KEY"), QString());
  EXPECT_EQ(Text("MENU_1"), QString());  // read directly, no slot
}

TEST_F(LanguageTexts, SlotKeysInReadingOrder) {
  const auto keys = SlotKeys();
  // There are 118 slot keys in file-reading order with no duplicates; the indexes pin where
  // particular keys sit.
  ASSERT_EQ(keys.size(), 118u);
  EXPECT_EQ(keys.front().key, "MACRO_ACTION_RECORD_DELAY");
  EXPECT_EQ(keys[16].key, "EXTRA_MACRO_TOO_LONG");
  EXPECT_EQ(keys[17].key, "UNKNOWN_KEY");
  EXPECT_EQ(keys[85].key, "MAIN_NO_DEVICE_PROMPT");
  EXPECT_EQ(keys.back().key, "PROFILE_APPLY");
  QSet<QString> seen;
  int captions = 0;
  for (const SlotKey& key : keys) {
    EXPECT_FALSE(seen.contains(QString::fromLatin1(key.key))) << key.key;
    seen.insert(QString::fromLatin1(key.key));
    captions += key.main_caption ? 1 : 0;
  }
  // Eight keys are main-window captions, the ones skipped below after LoadLanguageTexts.
  EXPECT_EQ(captions, 8);
  // The Chinese firmware texts fit the slots they were sized for.
  const std::pair<const char*, int> firmware[] = {{"MAIN_UPDATE_ERROR_TEXT", 14},
                                                  {"MAIN_BOOT_ERROR_TEXT", 14},
                                                  {"MAIN_SHELL_ERROR_TEXT", 12},
                                                  {"MAIN_UPDATE_BACKUP_OK", 6},
                                                  {"MAIN_UPDATE_BACKUP_NG", 12}};
  for (const auto& [key, units] : firmware) {
    const QString text = BuiltInText(key);
    EXPECT_FALSE(text.isEmpty()) << key;
    // Each text must be strictly shorter than its size, for example under 14 UTF-16 units, and
    // must hold a character at or above U+4E00, where the CJK unified ideographs begin.
    EXPECT_LT(text.size(), units) << key;
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0x4E00;
    })) << key;
  }
}

TEST_F(LanguageTexts, LoadingFillsEverySlotOfGroupsAToFFromTheChosenSection) {
  // language=1 picks ENGINSH, so the CHINESE MAIN_CAPTION is ignored; the lower-case key with
  // spaces and quotes must still give My Keyboard.
  QByteArray file = "[LANGUAGE]\nlanguage=1\n[CHINESE]\nMAIN_CAPTION=zh\n[ENGINSH]\n";
  file += "main_caption = \"My Keyboard\" \n";
  file += "MACRO_ERR_MAX=At most %d macros\n";
  file += "PROFILE_1=One\n";
  file += "MAIN_MENU_PROMPT=The menu\n";
  file += "UNKNOWN_KEY=" + QByteArray(400, 'u') + "\n";
  LoadLanguageTexts(Write(file));
  EXPECT_EQ(Text("MAIN_CAPTION"), u"My Keyboard"_s);
  EXPECT_EQ(Text("MACRO_ERR_MAX"), u"At most %d macros"_s);
  EXPECT_EQ(Text("MAIN_MENU_PROMPT"), u"The menu"_s);
  // Of the 400 characters written, only the first 259 are kept.
  EXPECT_EQ(Text("UNKNOWN_KEY"), QString(259, u'u'));
  // Missing keys are blanked, not left at their built-in text.
  EXPECT_EQ(Text("MACRO_NEW_PREFIX"), u" "_s);
  EXPECT_EQ(Text("MAIN_BUTTON_KORVEN_VER"), u" "_s);
  // Captions wait for the main window.
  EXPECT_EQ(Text("PROFILE_1"), u"hello"_s);
  // Every non-caption slot, whether the file has it or not, ends up non-empty.
  for (const SlotKey& key : SlotKeys()) {
    if (key.main_caption) continue;
    const QString text = Text(key.key);
    EXPECT_FALSE(text.isEmpty()) << key.key;
  }
}

// With no file, both loaders blank every slot, captions included, to a single space.
TEST_F(LanguageTexts, MissingFileBlanksEverySlot) {
  LoadLanguageTexts(dir_.filePath(u"missing.ini"_s));
  LoadMainCaptionTexts(dir_.filePath(u"missing.ini"_s));
  for (const SlotKey& key : SlotKeys())
    EXPECT_EQ(Text(key.key), u" "_s) << key.key;
}

TEST_F(LanguageTexts, MainCaptionsAndTooltipsReadAgain) {
  // The section is CHINESE; the raw bytes must come back as the text in the expectation below, so
  // the file is read as UTF-8.
  const QString path = Write(
      "[LANGUAGE]\nlanguage=0\n[CHINESE]\nPROFILE_1=\xE6\x83\x85\xE6\x99\xAF"
      "1\nPROFILE_APPLY=A\n"
      "MAIN_CLOSE_PROMPT=C\nMAIN_CAPTION=T\n");
  // Only caption slots are refilled: a missing caption such as PROFILE_OK or MAIN_MINIMIZE_PROMPT
  // becomes a space.
  LoadMainCaptionTexts(path);
  EXPECT_EQ(Text("PROFILE_1"), u"情景1"_s);
  EXPECT_EQ(Text("PROFILE_APPLY"), u"A"_s);
  EXPECT_EQ(Text("PROFILE_OK"), u" "_s);
  EXPECT_EQ(Text("MAIN_CLOSE_PROMPT"), u"C"_s);
  EXPECT_EQ(Text("MAIN_MINIMIZE_PROMPT"), u" "_s);
  EXPECT_EQ(Text("MAIN_CAPTION"), u"Gaming Keyboard Settings"_s);  // not a caption key
}

TEST_F(LanguageTexts, DirectReadsFollowTheFileEachTime) {
  const QString path =
      Write("[LANGUAGE]\nlanguage=1\n[ENGINSH]\nMENU_1=Open\n[CHINESE]\nMENU_1=Z\n");
  // Each direct read opens the file again: a missing key gives a space, and rewriting language to
  // 0 switches the next read to CHINESE.
  EXPECT_EQ(ReadLanguageText(path, "MENU_1"), u"Open"_s);
  EXPECT_EQ(ReadLanguageText(path, "MENU_2"), u" "_s);
  Write("[LANGUAGE]\nlanguage=0\n[ENGINSH]\nMENU_1=Open\n[CHINESE]\nMENU_1=Z\n");
  EXPECT_EQ(ReadLanguageText(path, "MENU_1"), u"Z"_s);
  EXPECT_EQ(DirectKeys().size(), 9u);
}

TEST_F(LanguageTexts, ReadsWhileLoadingFromAnotherThread) {
  const QString path = Write("[LANGUAGE]\nlanguage=1\n[ENGINSH]\nMAIN_CAPTION=Loaded\n");
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    // Each reader must only ever see the built-in caption or the loaded one while the main thread
    // loads twenty times; ASSERT_TRUE here only leaves the lambda.
    readers.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        const QString caption = Text("MAIN_CAPTION");
        ASSERT_TRUE(caption == u"Loaded"_s || caption == u"Gaming Keyboard Settings"_s);
      }
    });
  }
  for (int i = 0; i < 20; ++i)
    LoadLanguageTexts(path);
  for (std::thread& reader : readers)
    reader.join();
  EXPECT_EQ(Text("MAIN_CAPTION"), u"Loaded"_s);
}

}  // namespace
}  // namespace tarvik::text
