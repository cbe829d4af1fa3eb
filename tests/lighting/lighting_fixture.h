// A lighting engine on a private simulated keyboard, with a panel that records what it is told
// and a data folder of its own. Frames can be made to fail before they leave the program, so a
// test can fail exactly one command of an operation and still see the others in the trace.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/device_link.h"
#include "device/frame.h"
#include "device/quellin_library.h"
#include "lighting/lighting_engine.h"
#include "support/sim_link.h"
#include "support/sim_process.h"

namespace tarvik::lighting::testing {

// A frame as the simulated keyboard received it.
struct SentFrame {
  // Decoded from the received frame: command is byte 3, length byte 4, address bytes 5 and 6 with
  // the low byte first.
  int command = 0;
  int length = 0;
  int address = 0;
  std::vector<uint8_t> payload;  // `length` bytes (at most 56)
  // The defaulted comparison lets tests compare whole frame lists with EXPECT_EQ.
  friend bool operator==(const SentFrame&, const SentFrame&) = default;
};

// gtest uses PrintTo for SentFrame values in failure messages, printing payload bytes in decimal.
inline void PrintTo(const SentFrame& f, std::ostream* os) {
  *os << "{cmd " << f.command << " len " << f.length << " @" << f.address << " [";
  for (std::size_t i = 0; i < f.payload.size(); ++i)
    *os << (i ? " " : "") << static_cast<int>(f.payload[i]);
  *os << "]}";
}

// Frames with no payload worth checking.
inline SentFrame Cmd(int command, int length = 0, int address = 0) {
  // The empty payload matches what Shapes leaves for frames other than commands 6 and 17.
  return {command, length, address, {}};
}
// A command-6 write whose length is the number of bytes given.
inline SentFrame Write6(int address, std::vector<uint8_t> bytes) {
  return {6, static_cast<int>(bytes.size()), address, std::move(bytes)};
}

// Passes everything to the real library but refuses to send the frames `refuse` picks.
class FilteringLibrary final : public device::ServiceLibrary {
 public:
  // Takes ownership of the real library; every call but WriteOne is passed straight through.
  explicit FilteringLibrary(std::unique_ptr<device::ServiceLibrary> inner)
      : inner_(std::move(inner)) {}
  void SetHandler(device::NotificationHandler* handler) override { inner_->SetHandler(handler); }
  int DeviceCount(device::Collection collection) override {
    return inner_->DeviceCount(collection);
  }
  int WriteOne(device::Collection collection, std::span<const uint8_t> report) override {
    // A refused frame returns 0 without reaching the inner library, so the simulator never records
    // it.
    if (refuse && refuse(report)) return 0;
    return inner_->WriteOne(collection, report);
  }
  uint32_t Register(device::Collection collection, uint32_t tag, uint32_t previous_id) override {
    return inner_->Register(collection, tag, previous_id);
  }
  void Cancel(uint32_t id) override { inner_->Cancel(id); }
  uint32_t WriteStatus(device::Collection collection, uint32_t tag, std::span<const uint8_t> data,
                       uint32_t previous_id) override {
    return inner_->WriteStatus(collection, tag, data, previous_id);
  }

  // Set by a test; left empty, nothing is refused.
  std::function<bool(std::span<const uint8_t> frame)> refuse;

 private:
  std::unique_ptr<device::ServiceLibrary> inner_;
};

// Keeps the last value of each view call, with counters for repeated calls and lists for tints and
// renames.
class RecordingPanel final : public LightingPanelView {
 public:
  void ShowEffects(const std::vector<EffectItem>& items) override { effects = items; }
  void ShowWorkingValues(const WorkingValues& values) override {
    shown = values;
    ++working_shown;
  }
  void ResetPreview() override { ++preview_resets; }
  void TintKey(int control_id, Colour colour) override { tints.emplace_back(control_id, colour); }
  void ShowUserModeNames(const std::array<QString, kUserModes>& names) override {
    mode_names = names;
  }
  void ReplaceUserModeName(int mode, const QString& name) override {
    renamed.emplace_back(mode, name);
  }
  void ShowUserEffect(const UserEffectValues& values) override { user_effect = values; }

  std::vector<EffectItem> effects;
  WorkingValues shown;
  int working_shown = 0;
  int preview_resets = 0;
  std::vector<std::pair<int, Colour>> tints;
  std::array<QString, kUserModes> mode_names;
  std::vector<std::pair<int, QString>> renamed;
  UserEffectValues user_effect;
};

class LightingTest : public ::testing::Test {
 protected:
  // The simulator's environment is exported before the library is loaded, and the link registers
  // and waits for the keyboard before the engine is built on its commands.
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    ASSERT_TRUE(data_.isValid());
    sim_.ExportEnvironment();
    device::LoadResult loaded = device::LoadQuellin(tarvik::testing::BinaryFolder());
    ASSERT_TRUE(loaded.library) << loaded.error;
    auto library = std::make_unique<FilteringLibrary>(std::move(loaded.library));
    // Pointer taken before ownership moves into the link; it stays usable while link_ lives.
    filter_ = library.get();
    link_ = std::make_unique<device::DeviceLink>(std::move(library));
    ASSERT_TRUE(link_->RegisterControl());
    ASSERT_TRUE(tarvik::testing::WaitForKeyboard(*link_));
    // Language 0, with this test's own data folder and skin file.
    engine_ = std::make_unique<LightingEngine>(
        link_->commands(), LightingFiles{data_.path(), data_.filePath("Main.ini"), 0}, panel_);
  }

  LightingEngine& engine() { return *engine_; }
  device::KeyboardCommands& commands() { return link_->commands(); }

  // Frames the keyboard has received since the last call (or since the start).
  std::vector<SentFrame> NewFrames() {
    std::vector<SentFrame> frames;
    const std::vector<std::string> lines = sim_.TraceLines();
    // Starts after the lines an earlier call already returned.
    for (std::size_t i = seen_lines_; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // Only lines starting with "> " are frames the keyboard received.
      if (line.rfind("> ", 0) != 0) continue;
      std::vector<uint8_t> bytes;
      // Each byte is two hex digits followed by a space, from column 2.
      for (std::size_t at = 2; at + 1 < line.size(); at += 3) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(at, 2), nullptr, 16)));
      }
      // Lines of any other size are skipped.
      if (bytes.size() != device::kFrameSize) continue;
      SentFrame frame;
      frame.command = bytes[3];
      frame.length = bytes[4];
      frame.address = bytes[5] | bytes[6] << 8;
      // The payload starts at byte 8 and is cut to kMaxPayload even when the length byte says
      // more.
      const std::size_t n = std::min<std::size_t>(frame.length, device::kMaxPayload);
      frame.payload.assign(bytes.begin() + 8, bytes.begin() + 8 + static_cast<std::ptrdiff_t>(n));
      frames.push_back(std::move(frame));
    }
    seen_lines_ = lines.size();
    return frames;
  }

  // The frames without their payloads, for sequences of reads and brackets.
  static std::vector<SentFrame> Shapes(std::vector<SentFrame> frames) {
    for (SentFrame& f : frames) {
      // Commands 6 and 17 keep their payloads, since their bytes are what tests check.
      if (f.command != 6 && f.command != 17) f.payload.clear();
    }
    return frames;
  }

  std::vector<uint8_t> Lighting() { return sim_.Dump("lighting"); }
  std::vector<uint8_t> Colours() { return sim_.Dump("colours"); }

  // Puts a block into the simulated keyboard for profile p (these frames are skipped).
  void StoreBlock(int p, const LightingBlock& block) {
    // Writes the block at the profile's block address, then consumes its frames so tests never see
    // them.
    ASSERT_EQ(commands().WriteParams(BlockAddress(p, 0), block), device::kOk);
    NewFrames();
  }
  void StoreEffectList(std::vector<uint8_t> effects) {
    profiles::ConfigBlock config{};
    ASSERT_EQ(commands().ReadConfigBlock(config), device::kOk);
    // Clears the list area to the end of the block first, so no entry of an earlier list remains.
    std::fill(config.begin() + profiles::kConfigEffectListStart, config.end(), 0);
    std::copy(effects.begin(), effects.end(), config.begin() + profiles::kConfigEffectListStart);
    ASSERT_EQ(commands().WriteConfigBlock(config), device::kOk);
    NewFrames();
  }

  QString UserFile(int n) const { return UserColourFilePath(data_.path(), n); }
  static QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Truncates, so a shorter text replaces the whole file.
  static void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  tarvik::testing::SimProcess sim_;
  QTemporaryDir data_;
  FilteringLibrary* filter_ = nullptr;
  std::unique_ptr<device::DeviceLink> link_;
  RecordingPanel panel_;
  // Declared after link_ and panel_, so it is destroyed before them.
  std::unique_ptr<LightingEngine> engine_;
  // Count of trace lines NewFrames has already returned.
  std::size_t seen_lines_ = 0;
};

}  // namespace tarvik::lighting::testing
