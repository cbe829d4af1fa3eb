// The texts of the built skin: the language file and the lighting panel's names.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string_view>

#include "skin_paths.h"
#include "text/language_keys.h"

namespace tarvik::skin_files {
namespace {

using platform::IniDocument;

QString KeyText(std::string_view key) {
  return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

QStringList AllLanguageKeys() {
  QStringList keys;
  for (const text::SlotKey& slot : text::SlotKeys())
    keys << KeyText(slot.key);
  for (const std::string_view key : text::DirectKeys())
    keys << KeyText(key);
  return keys;
}

// Built-in texts that only hold a slot's place until the file is read.
bool IsPlaceholder(const QString& text) {
  return text == u"hello world" || text == u"Hello world" || text == u"hello";
}

class LanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = LoadSkinFile(QStringLiteral("language.ini"));
    ASSERT_TRUE(file_.HasSection(u"ENGINSH")) << "language.ini not built";
  }
  IniDocument file_;
};

TEST_F(LanguageFile, SelectsEnglish) {
  EXPECT_EQ(file_.Int(u"LANGUAGE", u"language", 0), 1);
}

TEST_F(LanguageFile, BothSectionsHoldEveryKeyWithARealText) {
  for (const QString section : {"ENGINSH", "CHINESE"}) {
    for (const QString& key : AllLanguageKeys()) {
      const auto value = file_.Value(section, key);
      ASSERT_TRUE(value.has_value()) << section.toStdString() << '/' << key.toStdString();
      // The version label is the one text the program leaves empty.
      if (key == u"MAIN_BUTTON_KORVEN_VER") continue;
      EXPECT_FALSE(value->trimmed().isEmpty()) << section.toStdString() << '/' << key.toStdString();
      EXPECT_FALSE(IsPlaceholder(*value)) << section.toStdString() << '/' << key.toStdString();
    }
  }
}

// The program's own English texts are the file's, spaces and spelling as they are; a line
// break cannot stand in an INI value, so the file runs those lines together.
TEST_F(LanguageFile, EnglishKeepsTheProgramsTextsAsTheyStand) {
  static const QRegularExpression kLineBreak(QStringLiteral("\r?\n"));
  for (const text::SlotKey& slot : text::SlotKeys()) {
    QString expected = text::BuiltInText(slot.key);
    if (IsPlaceholder(expected)) continue;
    // These five were only ever written in Chinese; the English section translates them.
    if (slot.key.starts_with("MAIN_UPDATE_") || slot.key.starts_with("MAIN_BOOT_") ||
        slot.key.starts_with("MAIN_SHELL_"))
      continue;
    expected.remove(kLineBreak);
    EXPECT_EQ(file_.String(u"ENGINSH", KeyText(slot.key), QString()), expected)
        << std::string(slot.key);
  }
}

TEST_F(LanguageFile, FormatsKeepTheirPlaceholders) {
  const struct {
    const char* key;
    const char* placeholder;
  } kFormats[] = {{"MACRO_ERR_MAX", "%d"},
                  {"MACRO_ACTION_ERR_DELAY_MIN", "%d"},
                  {"MACRO_ACTION_ERR_DELAY_MAX", "%d"},
                  {"UNKNOWN_KEY", "%03x"},
                  {"PROFILE_FORMAT_ERROR", "%s"}};
  for (const QString section : {"ENGINSH", "CHINESE"}) {
    for (const auto& f : kFormats) {
      const QString text = file_.String(section, QString::fromLatin1(f.key), QString());
      EXPECT_EQ(text.count(QLatin1String(f.placeholder)), 1)
          << section.toStdString() << '/' << f.key;
      EXPECT_EQ(text.count(u'%'), 1) << section.toStdString() << '/' << f.key;
    }
  }
}

TEST(MainTexts, EveryEffectAndCaptionIsNamedInBothLanguages) {
  const IniDocument main = LoadSkinFile(QStringLiteral("Main.ini"));
  for (const QString section : {"Mode", "Mode1"}) {
    for (int effect = 1; effect <= 20; ++effect) {
      if (effect == 19) continue;
      const QString name = main.String(section, QString::number(effect), QString());
      EXPECT_FALSE(name.isEmpty()) << section.toStdString() << '/' << effect;
      EXPECT_NE(name, u"1") << section.toStdString() << '/' << effect;
    }
  }
  for (const QString section : {"Control_Name", "Control_Name1"}) {
    for (const QString key :
         {"Deng", "Light", "Speed", "FX", "Color", "DC", "JColor", "Tool", "Usb"})
      EXPECT_FALSE(main.String(section, key, QString()).isEmpty())
          << section.toStdString() << '/' << key.toStdString();
  }
  EXPECT_TRUE(main.String(u"SCREEN", u"Link", QString()).startsWith(u"https://"));
}

}  // namespace
}  // namespace tarvik::skin_files
