// Lighting values as a person types them: colours in three forms and effects by number or name.
#include <gtest/gtest.h>

#include <optional>

#include "lighting/colour.h"
#include "lighting/effect_list.h"

namespace tarvik::lighting {
namespace {

TEST(ColourArgument, TakesDecimalTriplesAndHexWithOrWithoutHash) {
  const struct {
    const char* text;
    std::optional<Colour> colour;
  } cases[] = {
      {"255,128,0", MakeColour(255, 128, 0)},
      {"#ff8000", MakeColour(255, 128, 0)},
      {"FF8000", MakeColour(255, 128, 0)},
      {"#000000", kBlack},
      {"1,2", std::nullopt},
      {"256,0,0", std::nullopt},
      {"#ff800", std::nullopt},
      {"ff80000", std::nullopt},
      {"#gg0000", std::nullopt},
      {"+f8000", std::nullopt},
      {"##ff800", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseColourArgument(QString::fromUtf8(c.text)), c.colour) << c.text;
}

TEST(FindEffect, ByNumberWholeNameOrUniqueStart) {
  const std::vector<EffectItem> items = {{1, "Static"}, {4, "Wave"}, {5, "Wave Reverse"},
                                         {6, "Ripple"}, {7, "Rain"}, {20, "User"}};
  const struct {
    const char* typed;
    int index;
    bool ambiguous;
  } cases[] = {
      {"6", 3, false},    {"19", -1, false},  // a number the keyboard does not offer
      {"wave", 1, false}, {"WAVE r", 2, false}, {"rip", 3, false},      {"r", -1, true},
      {"ra", 4, false},   {"user", 5, false},   {"sparkle", -1, false}, {"", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const EffectMatch match = FindEffect(items, QString::fromUtf8(c.typed));
    EXPECT_EQ(match.index, c.index);
    EXPECT_EQ(match.ambiguous, c.ambiguous);
  }
  // A start that fits two effects names neither, though one of them is its whole name plus "e".
  EXPECT_TRUE(FindEffect(items, u"wav").ambiguous);
}

}  // namespace
}  // namespace tarvik::lighting
