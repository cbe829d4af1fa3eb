// Without a usable device library the program names what is wrong and ends with exit code 1;
// with one it goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/sim_process.h"

namespace tarvik {
namespace {

testing::CommandRun Probe(const std::string& folder, const std::string& backend) {
  return testing::RunCommand("QUELLIN_BACKEND=" + backend + " " + TARVIK_PROBE + " " + folder);
}

TEST(LibraryLoading, UnusableLibraryIsNamedAndFailsTheStart) {
  const std::string empty = std::string(getenv("HOME")) + "/no-library";
  std::filesystem::create_directories(empty);
  const struct {
    const char* name;
    std::string folder;
    const char* backend;
    const char* named;  // what the message must name
  } cases[] = {
      {"library missing", empty, "sim", "cannot load"},
      {"an export missing", TARVIK_MISSING_EXPORT_DIR, "sim", "lacks the export"},
      {"Init fails", testing::BinaryFolder(), "no-such-backend", "Init failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CommandRun run = Probe(c.folder, c.backend);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("started"), std::string::npos) << run.out;
  }
}

TEST(LibraryLoading, UsableLibraryStartsTheLink) {
  const testing::CommandRun run = Probe(testing::BinaryFolder(), "sim");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "started\n");
}

}  // namespace
}  // namespace tarvik
