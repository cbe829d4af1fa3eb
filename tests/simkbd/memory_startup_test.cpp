// What the simulator does at start with the file given by --memory: it takes over only its
// own memory file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "simkbd/memory_file.h"
#include "simkbd/memory_startup.h"
#include "temp_folder.h"

namespace simkbd {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads the whole file. A file that cannot be opened gives an empty vector.
Bytes ReadFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// trunc makes a shorter write replace all earlier content.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Every entry of a folder tree: its type and, for files, its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // symlink_status records links as links, without following them. Comparing two snapshots reveals
  // any entry that was created, removed, renamed, retyped or rewritten.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) {
      const Bytes bytes = ReadFile(entry.path());
      what.append(bytes.begin(), bytes.end());
    }
    entries[entry.path().string()] = what;
  }
  return entries;
}

// Differs from the defaults in key table byte 5 and gbank, so a file loaded from it can be told
// from fresh defaults.
Memory Changed() {
  Memory memory = Memory::Defaults();
  memory.key_tables[5] = 0x77;
  memory.gbank = true;
  return memory;
}

// A file of another format: a fixed 8-byte header, then zeros up to 32832 bytes.
Bytes ProfileLike() {
  Bytes bytes(32832, 0);
  const uint8_t header[] = {0x46, 0x44, 0x20, 0x00, 0x00, 0x00, 0x40, 0x80};
  std::copy(std::begin(header), std::end(header), bytes.begin());
  return bytes;
}

// A linear congruential generator with a fixed seed, so every run writes the same bytes. Each byte
// is bits 16 to 23 of the state.
Bytes Random(std::size_t size) {
  Bytes bytes(size);
  uint32_t state = 12345;
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

// A valid encoding of Changed() with byte 8 set to 2. The case list files it under another format
// version.
Bytes OtherVersion() {
  Bytes bytes = EncodeMemoryFile(Changed());
  bytes[8] = 2;
  return bytes;
}

// folder_ is declared first, so it exists by the time path_ is built from it.
class SimKbdMemoryStartup : public ::testing::Test {
 protected:
  tarvik::testing::TempFolder folder_;
  const std::string path_ = folder_.path() + "/memory.bin";
};

// For each case the snapshot must match before and after OpenMemory, and the message must name the
// path and say it is left untouched. The link cases show OpenMemory neither follows nor replaces a
// link, even one pointing to a valid memory file.
TEST_F(SimKbdMemoryStartup, AnythingButItsOwnFileIsRefusedAndLeftUntouched) {
  const std::string valid = folder_.path() + "/valid.bin";
  WriteFile(valid, EncodeMemoryFile(Changed()));
  const struct {
    const char* name;
    void (*make)(const std::string& path, const std::string& valid);
  } cases[] = {
      {"profile file", [](const auto& p, const auto&) { WriteFile(p, ProfileLike()); }},
      {"random bytes", [](const auto& p, const auto&) { WriteFile(p, Random(5000)); }},
      {"empty file", [](const auto& p, const auto&) { WriteFile(p, {}); }},
      {"the magic cut short",
       [](const auto& p, const auto&) {
         WriteFile(p, {'T', 'V', 'K'});
       }},
      {"another format version", [](const auto& p, const auto&) { WriteFile(p, OtherVersion()); }},
      {"directory",
       [](const auto& p, const auto&) {
         fs::create_directory(p);
         WriteFile(p + "/inside", {1, 2, 3});
       }},
      {"named pipe", [](const auto& p, const auto&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to a memory file", [](const auto& p, const auto& v) { fs::create_symlink(v, p); }},
      {"dangling link", [](const auto& p, const auto&) { fs::create_symlink(p + ".none", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(path_, valid);
    const auto before = Snapshot(folder_.path());
    const StartupMemory startup = OpenMemory(path_);
    EXPECT_FALSE(startup.ok);
    EXPECT_NE(startup.message.find(path_), std::string::npos) << startup.message;
    EXPECT_NE(startup.message.find("left untouched"), std::string::npos) << startup.message;
    EXPECT_EQ(Snapshot(folder_.path()), before);
    // remove_all deletes the link, not its target, so valid.bin survives for later cases.
    fs::remove_all(path_);
  }
}

// Damaged memory files of its own kind are not refused. Each one is moved aside, and startup
// continues with defaults in a newly created file. Earlier asides stay in place, so names run
// memory.bin.corrupt, then .corrupt.1 up to .corrupt.4 for the fifth case.
TEST_F(SimKbdMemoryStartup, DamagedMemoryFilesAreKeptAsideUnderNamesNeverReused) {
  const Bytes good = EncodeMemoryFile(Changed());
  // XOR with 0x40 changes exactly one bit of one byte.
  const auto flipped = [&](std::size_t at) {
    Bytes bytes = good;
    bytes[at] ^= 0x40;
    return bytes;
  };
  Bytes longer = good;
  longer.push_back(0);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"flipped byte in the key tables", flipped(24 + 44 + 378 + 1)},
      {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 12)},
      {"one byte too many", longer},
      {"wrong payload size field", flipped(13)},
  };
  // Each aside is checked only after all cases, which shows no later case overwrote an earlier
  // one.
  std::vector<std::pair<std::string, Bytes>> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path_, c.bytes);
    const StartupMemory startup = OpenMemory(path_);
    ASSERT_TRUE(startup.ok) << startup.message;
    const std::string aside =
        path_ + ".corrupt" + (kept.empty() ? "" : "." + std::to_string(kept.size()));
    // The trailing comma keeps "kept as …corrupt" from matching inside "…corrupt.1".
    EXPECT_NE(startup.message.find("kept as " + aside + ","), std::string::npos) << startup.message;
    kept.emplace_back(aside, c.bytes);
    EXPECT_EQ(startup.memory.key_tables, Memory::Defaults().key_tables);
    Memory reloaded;
    // The damaged file was replaced by a loadable one.
    EXPECT_EQ(LoadMemoryFile(path_, reloaded).result, LoadResult::kLoaded) << "created afresh";
  }
  for (const auto& [aside, bytes] : kept)
    EXPECT_EQ(ReadFile(aside), bytes) << aside;
}

// An empty message and unchanged bytes show the file was loaded without being rewritten.
TEST_F(SimKbdMemoryStartup, OwnFileIsLoadedAsItIs) {
  const Bytes bytes = EncodeMemoryFile(Changed());
  WriteFile(path_, bytes);
  const StartupMemory startup = OpenMemory(path_);
  ASSERT_TRUE(startup.ok) << startup.message;
  EXPECT_EQ(startup.memory.key_tables[5], 0x77);
  EXPECT_TRUE(startup.memory.gbank);
  EXPECT_EQ(startup.message, "");
  EXPECT_EQ(ReadFile(path_), bytes);
}

// One entry in the folder means no temporary or aside file was left. A path with missing folders
// fails, since folders are not created.
TEST_F(SimKbdMemoryStartup, MissingFileIsCreatedAndNothingElseIsLeftBeside) {
  const StartupMemory startup = OpenMemory(path_);
  ASSERT_TRUE(startup.ok) << startup.message;
  Memory reloaded;
  ASSERT_EQ(LoadMemoryFile(path_, reloaded).result, LoadResult::kLoaded);
  EXPECT_EQ(EncodeMemoryFile(reloaded), EncodeMemoryFile(Memory::Defaults()));
  EXPECT_EQ(Snapshot(folder_.path()).size(), 1u);

  const StartupMemory nowhere = OpenMemory(folder_.path() + "/no/such/folder/memory.bin");
  EXPECT_FALSE(nowhere.ok);
  EXPECT_NE(nowhere.message.find("cannot be created"), std::string::npos) << nowhere.message;
}

}  // namespace
}  // namespace simkbd
