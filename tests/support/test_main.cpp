// Runs every test with HOME, the XDG folders and the documents folder in a fresh temporary
// folder, so no test reads or writes the user's own files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  char pattern[] = "/tmp/tarvik-test-home-XXXXXX";
  const char* home = mkdtemp(pattern);
  if (home != nullptr) {
    const std::string base = home;
    for (const char* sub : {"config", "data", "cache", "runtime", "Documents"}) {
      std::filesystem::create_directories(base + "/" + sub);
    }
    std::filesystem::permissions(base + "/runtime", std::filesystem::perms::owner_all);
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (base + "/Documents").c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (home != nullptr) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  return result;
}
