/*
 * Checks that AppSettings writes values to a Qt INI file in the generic config location, named
 * after the application, and that a second object with the same name reads them back. It also
 * checks that the values sit in the PROFILES group when the file is read with QSettings directly.
 * ProfileSettingKey pads the profile number to two digits, and a default-built object takes the
 * executable's name.
 */
#include "platform/app_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tarvik::platform {
namespace {

using namespace Qt::StringLiterals;

TEST(AppSettings, RoundTripUnderTheConfigFolder) {
  const AppSettings settings(u"tarvik_settings_test"_s);
  EXPECT_EQ(settings.Read(u"Flip", u"none"_s), u"none"_s);
  ASSERT_TRUE(settings.Write(u"Flip", u"1"_s));
  ASSERT_TRUE(settings.Write(ProfileSettingKey(3), u"/home/u/a.tvk"_s));
  // A fresh object sees the stored values, as the next run of the program would.
  const AppSettings again(u"tarvik_settings_test"_s);
  EXPECT_EQ(again.Read(u"Flip", u"none"_s), u"1"_s);
  EXPECT_EQ(again.Read(u"PROFILE03", u""_s), u"/home/u/a.tvk"_s);

  // Reads the file directly to prove where the values land, rather than trusting AppSettings to
  // read back what it wrote.
  const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       u"/Tarvik_Morlen/tarvik_settings_test.conf"_s;
  ASSERT_TRUE(QFile::exists(file));
  QSettings raw(file, QSettings::IniFormat);
  EXPECT_EQ(raw.value(u"PROFILES/Flip"_s).toString(), u"1"_s);
}

TEST(AppSettings, DefaultApplicationIsTheExecutableName) {
  // No name given means the running test binary's name, here platform_tests.
  EXPECT_EQ(AppSettings().Application(), u"platform_tests"_s);
  EXPECT_EQ(ProfileSettingKey(0), u"PROFILE00"_s);
  EXPECT_EQ(ProfileSettingKey(12), u"PROFILE12"_s);
}

}  // namespace
}  // namespace tarvik::platform
