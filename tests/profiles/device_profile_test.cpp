// The keyboard's on-board profile and the profile buttons, against a simulated keyboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/device_result.h"
#include "profiles/config_block.h"
#include "profiles/device_profile.h"
#include "support/sim_link.h"

namespace tarvik::profiles {
namespace {

using testing::SimLink;

// Records every callback as a string, in order, so that tests can compare whole call sequences;
// SwitchScene returns allow_switch so that a test can refuse the switch.
class RecordingButtons final : public ProfileButtons {
 public:
  void ShowSelected(int p) override { events.push_back("selected " + std::to_string(p)); }
  void SetCurrentProfile(int p) override { events.push_back("current " + std::to_string(p)); }
  void ChangeLightingProfile(int p) override { events.push_back("lighting " + std::to_string(p)); }
  bool SwitchScene(int p) override {
    events.push_back("switch " + std::to_string(p));
    return allow_switch;
  }
  void RedrawKeyButtons() override { events.push_back("redraw"); }

  bool allow_switch = true;
  std::vector<std::string> events;
};

class DeviceProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(link_.ready()) << link_.sim().error(); }

  int Count(int command) {
    const std::vector<int> sent = link_.CommandsSent();
    return static_cast<int>(std::count(sent.begin(), sent.end(), command));
  }

  SimLink link_;
  // -1 marks the profile as unknown. DeviceProfile shares this value: a successful set stores the
  // profile in it, and a failed write resets it to -1.
  std::atomic<int> cache_{-1};
  // Declared after link_ and cache_, so both already exist when profile_ is constructed from them.
  DeviceProfile profile_{link_.commands(), cache_};
};

TEST_F(DeviceProfileTest, SetWritesOnlyByteTenAndIsCached) {
  const std::vector<uint8_t> before = link_.sim().Dump("config");
  ASSERT_EQ(profile_.SetDeviceProfile(2), device::kOk);
  std::vector<uint8_t> after = link_.sim().Dump("config");
  EXPECT_EQ(after[10], 2);
  // Byte 10 is put back to its old value, so that the comparison of the whole dump proves no other
  // byte changed.
  after[10] = before[10];
  EXPECT_EQ(after, before);
  EXPECT_EQ(cache_.load(), 2);
  // Known now: no further read.
  const int reads = Count(3);
  EXPECT_EQ(profile_.GetDeviceProfile(), 2);
  EXPECT_EQ(Count(3), reads);
  // No group around these two commands.
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Count(2), 0);
}

TEST_F(DeviceProfileTest, NegativeProfileSendsNothingAndFailuresLeaveItUnknown) {
  EXPECT_EQ(profile_.SetDeviceProfile(-1), kBadProfile);
  EXPECT_TRUE(link_.CommandsSent().empty());

  ASSERT_EQ(link_.sim().Control("fault refuse ff 3").rfind("ok", 0), 0u);
  cache_.store(1);
  // With the read (command 3) refused, the set fails with that error and the cached value 1 stays
  // as it was.
  EXPECT_EQ(profile_.SetDeviceProfile(0), device::kRefusedFF);  // the read fails: no change
  EXPECT_EQ(cache_.load(), 1);

  // The read is answered, then the keyboard goes away before the write.
  ASSERT_EQ(link_.sim().Control("fault clear").rfind("ok", 0), 0u);
  ASSERT_EQ(link_.sim().Control("fault disconnect 1").rfind("ok", 0), 0u);
  EXPECT_NE(profile_.SetDeviceProfile(2), device::kOk);
  // Once the read has been answered but the write fails, the cache goes back to unknown rather
  // than keeping a stale value.
  EXPECT_EQ(cache_.load(), -1);
}

TEST_F(DeviceProfileTest, WithoutAKeyboardTheProfileIsUnknownEveryTime) {
  ASSERT_EQ(link_.sim().Control("unplug").rfind("ok", 0), 0u);
  EXPECT_EQ(profile_.GetDeviceProfile(), -1);
  EXPECT_EQ(profile_.GetDeviceProfile(), -1);
  RecordingButtons buttons;
  SyncProfileButtons(profile_, buttons);
  // An unknown profile gives the buttons no calls at all.
  EXPECT_TRUE(buttons.events.empty());
}

TEST_F(DeviceProfileTest, SyncFollowsTheKeyboard) {
  ASSERT_EQ(profile_.SetDeviceProfile(1), device::kOk);
  // Forcing the cache to unknown makes the sync read the profile from the keyboard again.
  cache_.store(-1);  // as after an unplug and replug: read again
  RecordingButtons buttons;
  SyncProfileButtons(profile_, buttons);
  EXPECT_EQ(buttons.events, (std::vector<std::string>{"selected 1", "current 1"}));
}

TEST_F(DeviceProfileTest, ButtonOfTheKeyboardsProfileOnlyRereadsTheLighting) {
  ASSERT_EQ(profile_.SetDeviceProfile(0), device::kOk);
  RecordingButtons buttons;
  // When the pressed button matches the keyboard's profile, the handler only makes it current and
  // rereads its lighting; with any other profile it also switches scene, and only a switch that is
  // allowed goes on to select and redraw.
  OnProfileButton(0, profile_.GetDeviceProfile(), buttons);
  EXPECT_EQ(buttons.events, (std::vector<std::string>{"current 0", "lighting 0"}));

  buttons.events.clear();
  OnProfileButton(2, profile_.GetDeviceProfile(), buttons);
  EXPECT_EQ(buttons.events, (std::vector<std::string>{"current 2", "lighting 2", "switch 2",
                                                      "selected 2", "redraw"}));
  buttons.events.clear();
  buttons.allow_switch = false;
  OnProfileButton(1, profile_.GetDeviceProfile(), buttons);
  EXPECT_EQ(buttons.events, (std::vector<std::string>{"current 1", "lighting 1", "switch 1"}));
}

}  // namespace
}  // namespace tarvik::profiles
