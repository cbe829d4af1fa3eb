// The template user colour file: ten user modes, each with a colour for every key's slot.
#include <gtest/gtest.h>

#include <QSet>
#include <array>

#include "skin_paths.h"

namespace tarvik::skin_files {
namespace {

using platform::IniDocument;

// The light matrix slots of the 106 key buttons and the Fn button (110): the keys a user mode
// colours.
const std::array<int, 107> kKeySlots = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  14,  15,  16,  21, 22,
    23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39, 40,
    41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  56,  57,  58, 59,
    60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76, 80,
    81,  82,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  99, 101,
    102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 119, 120, 121, 123, 124};

// "r,g,b" or "r,g,b,flag" with components 0..255; empty when malformed.
std::vector<int> Numbers(const QString& value, int count) {
  const QStringList parts = value.split(u',');
  if (parts.size() != count) return {};
  std::vector<int> out;
  for (const QString& part : parts) {
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok || n < 0 || n > 255) return {};
    out.push_back(n);
  }
  return out;
}

class Template : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = LoadSkinFile(QStringLiteral("UserDengColor_3.userd"));
    ASSERT_TRUE(file_.HasSection(u"MODENAME")) << "UserDengColor_3.userd not built";
  }
  IniDocument file_;
};

TEST_F(Template, TenNamedModesAndAPresentOne) {
  const int present = file_.Int(u"PRESENTMODE", u"mode", -1);
  EXPECT_GE(present, 0);
  EXPECT_LE(present, 9);
  QSet<QString> names;
  for (int m = 0; m < 10; ++m) {
    const QString name = file_.String(u"MODENAME", QString::number(m), QString());
    EXPECT_FALSE(name.isEmpty()) << m;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 10) << "names tell the modes apart";
}

TEST_F(Template, EveryModeColoursEveryKeySlot) {
  for (int m = 0; m < 10; ++m) {
    const QString section = QStringLiteral("Mode%1").arg(m);
    const int tool = file_.Int(section, u"tool", -1);
    EXPECT_TRUE(tool == 0 || tool == 1) << section.toStdString();
    const auto base = Numbers(file_.String(section, u"jcolor", QString()), 3);
    ASSERT_EQ(base.size(), 3u) << section.toStdString() << " jcolor";
    EXPECT_EQ(Numbers(file_.String(section, u"color", QString()), 3).size(), 3u)
        << section.toStdString() << " color";
    QSet<int> colours;
    for (const int slot : kKeySlots) {
      const auto key = Numbers(file_.String(section, QString::number(slot), QString()), 4);
      ASSERT_EQ(key.size(), 4u) << section.toStdString() << " slot " << slot;
      EXPECT_LE(key[3], 1) << section.toStdString() << " slot " << slot;
      // A key that follows the base colour shows it.
      if (key[3] == 1) {
        EXPECT_EQ((std::vector<int>{key[0], key[1], key[2]}), base)
            << section.toStdString() << " slot " << slot;
      }
      colours.insert(key[0] << 16 | key[1] << 8 | key[2]);
    }
    // No mode leaves a key dark.
    EXPECT_FALSE(colours.contains(0)) << section.toStdString();
  }
}

}  // namespace
}  // namespace tarvik::skin_files
