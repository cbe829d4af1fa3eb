// tarvikctl preview as a script uses it: the line format, only changed keys unless --all,
// reproducible random effects, the labelled PNG strip, the check against the keyboard's effect
// list and refused arguments.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik {
namespace {

// Without a simulated keyboard the preview is pointed at a socket nobody listens on, so that
// it never reaches a real one.
testing::CommandRun Preview(const std::string& arguments,
                            const std::string& socket = "/nonexistent/tarvik-sim.sock") {
  return testing::RunCommand("QUELLIN_BACKEND=sim QUELLIN_SIM_SOCKET=" + socket + " " +
                             testing::BinaryFolder() + "/tarvikctl preview " + arguments);
}

bool IsMessage(const std::string& line) {
  return line.rfind("tarvikctl: ", 0) == 0;
}

// The tick lines, without tarvikctl's own messages.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!IsMessage(line)) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Messages(const std::string& text) {
  std::vector<std::string> messages;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (IsMessage(line)) messages.push_back(line);
  }
  return messages;
}

TEST(TarvikctlPreview, OneLinePerPictureAndTickInControlIdOrder) {
  const testing::CommandRun run = Preview("4 --ticks 2 --direction right --all");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u * 116u);
  const std::regex shape(R"((1|2) (\d{4}) ([0-9a-f]{6}|none|same))");
  int previous_id = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, shape)) << lines[i];
    const int id = std::stoi(match[2]);
    if (i % 116 != 0) {
      EXPECT_GT(id, previous_id) << lines[i];
    }
    previous_id = id;
  }
  EXPECT_EQ(lines.front(), "1 1000 same");  // G1: effect 4 leaves the G buttons alone
  // Wheel entries 190 and 188: effect 4 walks the wheel backwards with direction 0.
  EXPECT_NE(run.out.find("\n1 1052 ff0002\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n2 1052 ff0006\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n1 1087 same\n"), std::string::npos);
}

TEST(TarvikctlPreview, OptionsReachTheModel) {
  const struct {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"7 --ticks 1", "1 1087 none"},
      {"6 --colour 10,20,30 --ticks 1", "1 1052 0a141e"},
      {"6 --random --ticks 1", "1 1107 ff0100"},
      {"18 --direction spread --ticks 1", "1 1052 ff9800"},
      {"18 --direction 0 --ticks 1", "1 1052 ff8100"},
  };
  for (const auto& c : cases) {
    const testing::CommandRun run = Preview(c.arguments);
    ASSERT_EQ(run.exit_code, 0) << c.arguments << ": " << run.out;
    EXPECT_NE(("\n" + run.out).find("\n" + std::string(c.line) + "\n"), std::string::npos)
        << c.arguments;
  }
}

TEST(TarvikctlPreview, PrintsOnlyChangedKeysUnlessAll) {
  // Effect 6 shows one colour: it tints every key picture in every tick, the same each time.
  const testing::CommandRun changed = Preview("6 --colour 10,20,30 --ticks 3");
  const testing::CommandRun all = Preview("6 --colour 10,20,30 --ticks 3 --all");
  ASSERT_EQ(changed.exit_code, 0) << changed.out;
  ASSERT_EQ(all.exit_code, 0) << all.out;
  const std::vector<std::string> changed_lines = Lines(changed.out);
  ASSERT_EQ(Lines(all.out).size(), 3u * 116u);
  ASSERT_FALSE(changed_lines.empty());
  for (const std::string& line : changed_lines) {
    EXPECT_EQ(line.rfind("1 ", 0), 0u) << line;  // nothing changes after the first tick
    EXPECT_NE(line.find(" 0a141e"), std::string::npos) << line;
  }

  // Effect 4 leaves the G buttons alone and walks a colour wheel: every tick changes
  // something, and no line says "same".
  const std::vector<std::string> moving = Lines(Preview("4 --ticks 3").out);
  for (const char* tick : {"1 ", "2 ", "3 "}) {
    EXPECT_TRUE(std::any_of(moving.begin(), moving.end(), [&](const std::string& line) {
      return line.rfind(tick, 0) == 0;
    })) << tick;
  }
  for (const std::string& line : moving) {
    EXPECT_EQ(line.find("same"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("1 1000 ", 0), std::string::npos) << line;
  }
}

// The preview runs whether or not a keyboard answers; what the keyboard says about the
// effect is one line on standard error and never changes the exit code.
TEST(TarvikctlPreview, ChecksTheEffectAgainstTheKeyboard) {
  testing::SimOptions options;
  options.trace = false;
  testing::SimProcess sim(options);
  ASSERT_TRUE(sim.Start()) << sim.error();
  const struct {
    const char* arguments;
    bool keyboard;
    const char* message;  // the only message expected, or "" for none
  } cases[] = {
      {"4 --ticks 1 --all", true, ""},
      {"20 --ticks 1 --all", true, ""},
      {"19 --ticks 1 --all", true,
       "tarvikctl: warning: the keyboard does not offer effect 19 (it offers 1 2 3 4 5 6 7 8 9 10 "
       "11 12 13 14 15 16 17 18 20)"},
      {"0 --ticks 1 --all", true, "tarvikctl: warning: the keyboard does not offer effect 0"},
      {"4 --ticks 1 --all", false,
       "tarvikctl: note: effect 4 not checked against the keyboard: no keyboard found"},
  };
  for (const auto& c : cases) {
    const testing::CommandRun run =
        c.keyboard ? Preview(c.arguments, sim.socket_path()) : Preview(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments << ": " << run.out;
    EXPECT_FALSE(Lines(run.out).empty()) << c.arguments;
    const std::vector<std::string> messages = Messages(run.out);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(messages.empty()) << c.arguments << ": " << messages.front();
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.arguments << ": " << run.out;
      EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << c.arguments << ": " << messages[0];
    }
  }
}

TEST(TarvikctlPreview, SeedMakesRandomEffectsRepeatable) {
  const testing::CommandRun first = Preview("10 --random --ticks 3 --all --seed 1234");
  const testing::CommandRun second = Preview("10 --random --ticks 3 --all --seed 1234");
  const testing::CommandRun other = Preview("10 --random --ticks 3 --all --seed 1235");
  ASSERT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out, other.out);
}

// Whether any pixel of the rectangle differs from the one at its top left corner.
bool HasMarks(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != image.pixel(area.topLeft())) return true;
    }
  }
  return false;
}

TEST(TarvikctlPreview, PngHoldsFiveLabelledKeyboardsToARow) {
  const std::string file = ::testing::TempDir() + "/preview_strip.png";
  std::remove(file.c_str());
  const testing::CommandRun run = Preview("13 --ticks 12 --png " + file);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Lines(run.out).empty()) << run.out;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  // Keyboards of 330 x 92 pixels under a 14-pixel label, with 8-pixel gaps: five across,
  // three rows for 12 ticks.
  constexpr int kSlotWidth = 330 + 8;
  constexpr int kSlotHeight = 14 + 92 + 8;
  EXPECT_EQ(image.width(), 8 + 5 * kSlotWidth);
  EXPECT_EQ(image.height(), 8 + 3 * kSlotHeight);

  auto label = [&](int tick) {
    const int slot = tick - 1;
    return QRect(8 + (slot % 5) * kSlotWidth, 8 + (slot / 5) * kSlotHeight, 330, 14);
  };
  // Every tick is labelled, each label with its own number (1 and 11 share the first digit).
  for (int tick = 1; tick <= 12; ++tick) {
    EXPECT_TRUE(HasMarks(image, label(tick))) << tick;
  }
  EXPECT_NE(image.copy(label(1)), image.copy(label(2)));
  EXPECT_NE(image.copy(label(1)), image.copy(label(11)));
  // Slots past the last tick stay empty.
  EXPECT_FALSE(HasMarks(image, label(13)));
}

TEST(TarvikctlPreview, RefusesBadArgumentsWithAReason) {
  const struct {
    const char* arguments;
    int exit_code;
    const char* reason;
  } cases[] = {
      {"", 2, "preview: missing EFFECT"},
      {"256", 2, "preview: EFFECT must be a number from 0 to 255"},
      {"4x", 2, "preview: EFFECT must be a number from 0 to 255"},
      {"-4", 2, "preview: unknown option '-4'"},
      {"4 --ticks 0", 2, "preview: --ticks must be a number from 1 to 100000"},
      {"4 --ticks", 2, "preview: option --ticks needs a value N"},
      {"4 --ticks -5", 2, "preview: option --ticks needs a value N, not '-5'"},
      {"4 --ticks=-5", 2, "preview: --ticks must be a number from 1 to 100000"},
      {"4 --colour 1,2", 2, "preview: --colour must be R,G,B with each from 0 to 255"},
      {"4 --colour 1,2,300", 2, "preview: --colour must be R,G,B with each from 0 to 255"},
      {"4 --direction sideways", 2, "preview: --direction must be 0 to 255"},
      {"4 --speed 3", 2, "preview: unknown option '--speed'"},
      {"4 --ticks 501 --png x.png", 2, "preview: --png holds at most 500 ticks"},
      {"4 --png ''", 2, "preview: --png needs a file name"},
      {"4 --png /nonexistent-folder/x.png", 1, "cannot write /nonexistent-folder/x.png"},
  };
  for (const auto& c : cases) {
    const testing::CommandRun run = Preview(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << ": " << run.out;
    // A failure's reason is the last message (a note on the keyboard may come before it).
    const std::vector<std::string> messages = Messages(run.out);
    ASSERT_FALSE(messages.empty()) << c.arguments;
    EXPECT_EQ(messages.back().rfind(std::string("tarvikctl: ") + c.reason, 0), 0u)
        << c.arguments << ": " << run.out;
  }
}

}  // namespace
}  // namespace tarvik
