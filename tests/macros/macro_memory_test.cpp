// The macro memory meter against a small macro memory.
#include "macros/macro_memory.h"

#include <gtest/gtest.h>

#include "macro_test_support.h"

namespace tarvik::macros {
namespace {

using testing::kKeyA;
using testing::Macro;
using testing::Press;
using testing::Release;

// The expected figures add up as 16 bytes for the area itself, 6 per macro, 4 per action and 2 per
// name unit. One "Macro1" with two actions is 16 + 6 + 8 + 12 = 42, or 30 once the name is
// dropped.
TEST(MacroMemory, ShowsWhatTheAreaTakesAndWhetherApplyWouldRefuseIt) {
  // One macro "Macro1" with two actions: 42 bytes with its name, 30 without.
  const MacroList one{Macro(u"Macro1", {Press(kKeyA, 50), Release(kKeyA, 0)})};
  const struct {
    const char* what;
    MacroList list;
    std::size_t capacity;
    // Fields in order are capacity, used, left, names_kept and too_long. Left is capacity minus
    // used, but 0 once even the nameless form overflows. More than 100 macros counts as too long
    // however much room is left, and names are then not kept.
    MacroMemoryUse expected;
  } cases[] = {
      {"empty list", {}, 16, {16, 16, 0, true, false}},
      {"room to spare", one, 64, {64, 42, 22, true, false}},
      {"names just fit", one, 42, {42, 42, 0, true, false}},
      {"names left out", one, 41, {41, 30, 11, false, false}},
      {"too long", one, 29, {29, 30, 0, false, true}},
      {"more than 100 macros", MacroList(101), 32640, {32640, 16 + 202 + 404, 32018, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MacroMemoryUse use = MeasureMacroMemory(c.list, c.capacity);
    EXPECT_EQ(use.capacity, c.expected.capacity);
    EXPECT_EQ(use.used, c.expected.used);
    EXPECT_EQ(use.left, c.expected.left);
    EXPECT_EQ(use.names_kept, c.expected.names_kept);
    EXPECT_EQ(use.too_long, c.expected.too_long);
  }
}

}  // namespace
}  // namespace tarvik::macros
