// tarvikctl preview as a script uses it: the line format, reproducible random effects, the
// PNG strip and refused arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik {
namespace {

testing::CommandRun Preview(const std::string& arguments) {
  return testing::RunCommand(testing::BinaryFolder() + "/tarvikctl preview " + arguments);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(TarvikctlPreview, OneLinePerPictureAndTickInControlIdOrder) {
  const testing::CommandRun run = Preview("4 --ticks 2 --direction right");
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

TEST(TarvikctlPreview, SeedMakesRandomEffectsRepeatable) {
  const testing::CommandRun first = Preview("10 --random --ticks 3 --seed 1234");
  const testing::CommandRun second = Preview("10 --random --ticks 3 --seed 1234");
  const testing::CommandRun other = Preview("10 --random --ticks 3 --seed 1235");
  ASSERT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out, other.out);
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::string& file, int* width, int* height) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  *width = static_cast<int>(be32(16));
  *height = static_cast<int>(be32(20));
  return true;
}

TEST(TarvikctlPreview, PngHoldsFiveKeyboardsToARow) {
  const std::string file = ::testing::TempDir() + "/preview_strip.png";
  std::remove(file.c_str());
  const testing::CommandRun run = Preview("13 --ticks 12 --png " + file);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "");
  int width = 0;
  int height = 0;
  ASSERT_TRUE(PngSize(file, &width, &height));
  // Keyboards of 330 x 92 pixels with 8-pixel gaps: five across, three rows for 12 ticks.
  EXPECT_EQ(width, 8 + 5 * (330 + 8));
  EXPECT_EQ(height, 8 + 3 * (92 + 8));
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
    EXPECT_EQ(run.out.rfind(std::string("tarvikctl: ") + c.reason, 0), 0u)
        << c.arguments << ": " << run.out;
  }
}

}  // namespace
}  // namespace tarvik
