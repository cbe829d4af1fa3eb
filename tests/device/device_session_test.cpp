// The device session against a scripted keyboard: registrations, attach and detach, the G
// bank, and the keyboard's notification codes, as the main window sees them.
#include <gtest/gtest.h>

#include <numeric>

#include "device/device_session.h"
#include "recording_sink.h"
#include "scripted_library.h"

namespace tarvik::device {
namespace {

using testing::EchoReply;
using testing::RecordingSink;
using testing::ScriptedLibrary;
using Events = std::vector<std::string>;

// Millisecond-scale link timings keep every wait in these tests short.
constexpr LinkTiming kFastTiming{std::chrono::milliseconds(40), std::chrono::milliseconds(1),
                                 std::chrono::milliseconds(0)};

// A keyboard whose configuration block says 64 x 128 bytes of macro memory, profile 1, and
// whose default layout bytes are 0x11.
std::optional<FrameBytes> HealthyKeyboard(const FrameBytes& request) {
  // Zero-initialised, so any byte not set below reads as 0, and a command not matched below is
  // answered with an all-zero payload.
  std::array<uint8_t, kMaxPayload> payload{};
  // The command byte of the request decides the payload, so one responder answers every read the
  // session makes at attach.
  if (request[kOffsetCommand] == static_cast<uint8_t>(Command::kReadConfigBlock)) {
    // Bytes 10 and 11 carry the profile and the macro memory block count; the session turns 64
    // into a capacity of 64 * 128 = 8192 bytes.
    payload[10] = 1;
    payload[11] = 64;
  } else if (request[kOffsetCommand] == static_cast<uint8_t>(Command::kReadDefaultLayout)) {
    // Every layout byte is 0x11, so default_layout()[0] == 0x11 shows that the read layout
    // replaced the compiled one.
    payload.fill(0x11);
  }
  // The reply echoes the request header with status 0 and a sealed checksum, so it passes as the
  // answer to that request.
  return EchoReply(request, payload);
}

// Builds a ScriptedLibrary, a DeviceLink that owns it and a DeviceSession over a RecordingSink and
// the auto-open flag; the helpers below push notifications and then Settle, so each assertion sees
// every effect of them.
class DeviceSessionTest : public ::testing::Test {
 protected:
  // Present is set before Start, so the first device count the session reads is the one given
  // here.
  void StartWith(int present, ScriptedLibrary::Responder responder = HealthyKeyboard) {
    auto library = std::make_unique<ScriptedLibrary>();
    // The raw pointer is taken before the unique_ptr is moved into the link, because after the
    // move it is empty; link_ owns the library from then on.
    library_ = library.get();
    library_->set_present(present);
    library_->set_responder(std::move(responder));
    link_ = std::make_unique<DeviceLink>(std::move(library), kFastTiming);
    // The session keeps references to the link, the sink and the flag; those members are declared
    // before session_, so they are destroyed after it.
    session_ = std::make_unique<DeviceSession>(*link_, sink_, auto_open_);
    ASSERT_TRUE(session_->Start());
    // Settle runs whatever Start queued, so the test sees the attach already done.
    Settle();
  }

  // The library's callback queue is drained first, so every posted notification reaches the
  // session; the session is drained after, so the work those notifications queued has finished
  // too.
  void Settle() {
    library_->DrainCallbacks();
    session_->Drain();
  }

  // The present count changes before the notification, so that a session asking DeviceCount while
  // handling it reads the new value.
  void Plug(int count) {
    library_->set_present(count);
    // A device count change arrives on the control tag, with the new count as the notification's
    // count.
    library_->Notify(NotificationKind::kDeviceCount, kTagControl, static_cast<uint32_t>(count));
    Settle();
  }

  // The code is sent low byte first as a two-byte report: 0x1804 goes as {0x04, 0x18}, with count
  // 2.
  void Consumer(uint16_t code) {
    library_->Notify(NotificationKind::kData, kTagConsumer, 2,
                     {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
    Settle();
  }

  RecordingSink sink_;
  // Shared with the session: when false at Start, the attach posts the open message; the tests
  // find it true after Start, with or without a keyboard, and a true value set before Start
  // suppresses that post.
  std::atomic<bool> auto_open_{false};
  // Not owning; the library lives exactly as long as link_.
  ScriptedLibrary* library_ = nullptr;
  std::unique_ptr<DeviceLink> link_;
  std::unique_ptr<DeviceSession> session_;
};

// Consumer is registered before control; the attach then sends, sets icon 141, posts once and
// reads 8 frames.
TEST_F(DeviceSessionTest, StartRegistersConsumerThenControlAndAttaches) {
  StartWith(1);
  const auto registrations = library_->registrations();
  ASSERT_EQ(registrations.size(), 2u);
  EXPECT_EQ(registrations[0].tag, kTagConsumer);
  EXPECT_EQ(registrations[0].collection.usage_page, 0x000C);
  EXPECT_EQ(registrations[1].tag, kTagControl);
  EXPECT_EQ(registrations[1].collection.usage_page, 0xFF1C);

  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46", "icon 141", "post 5350 4f50454e"}));
  EXPECT_EQ(session_->macro_capacity(), 64u * 128);
  EXPECT_EQ(session_->default_layout()[0], 0x11);
  EXPECT_EQ(session_->last_device_count(), 1u);
  EXPECT_TRUE(auto_open_.load());
  // Seven pieces of the default layout, then the configuration block.
  const auto frames = library_->frames();
  // 8 = 7 layout pieces + 1 configuration block read.
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(frames[0][kOffsetCommand], 15);
  EXPECT_EQ(frames[7][kOffsetCommand], 3);
}

TEST_F(DeviceSessionTest, NoKeyboardAtStartStaysHiddenAndLaterAttachDoesNotOpen) {
  StartWith(0);
  EXPECT_TRUE(auto_open_.load());
  EXPECT_EQ(sink_.events(), (Events{}));  // count 0 equals the last count: nothing to do
  Plug(1);
  // An attach after Start gives the send and the icon but no post, since the open is offered only
  // at start.
  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46", "icon 141"}));
}

TEST_F(DeviceSessionTest, StartOptionSuppressesTheAutomaticOpen) {
  // Set before Start, so the attach skips its post.
  auto_open_.store(true);
  StartWith(1);
  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46", "icon 141"}));
}

TEST_F(DeviceSessionTest, UnplugHidesAndReplugRereadsWithoutOpening) {
  StartWith(1);
  // A profile other than -1 is set, so the reset on unplug can be seen.
  session_->set_cached_device_profile(2);
  sink_.Clear();
  Plug(0);
  // An unplug sends with wparam 0, hides the window, then shows icon 128, in that order.
  EXPECT_EQ(sink_.events(), (Events{"send 4753 0", "hide", "icon 128"}));
  EXPECT_EQ(session_->cached_device_profile(), -1);
  sink_.Clear();
  // Frames are counted from here, so the replug's reread can be told from the start's: again 7 + 1
  // = 8.
  const std::size_t frames_before = library_->frames().size();
  Plug(1);
  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46", "icon 141"}));
  EXPECT_EQ(library_->frames().size() - frames_before, 8u);
}

TEST_F(DeviceSessionTest, SameCountTwiceDoesNothingTheSecondTime) {
  StartWith(1);
  sink_.Clear();
  // A repeated count of 1 must neither reread (no new frames) nor notify the sink.
  const std::size_t frames_before = library_->frames().size();
  Plug(1);
  EXPECT_EQ(sink_.events(), (Events{}));
  EXPECT_EQ(library_->frames().size(), frames_before);
}

TEST_F(DeviceSessionTest, FailedReadsKeepTheOldLayoutAndCapacityAndSayOnlyTheLayout) {
  // No request is ever answered, so every read at attach fails.
  StartWith(1, [](const FrameBytes&) { return std::nullopt; });
  // Only the layout failure is reported; the failed configuration read is silent and the attach
  // still completes with its send, icon and post.
  EXPECT_EQ(sink_.events(), (Events{"message Reads the default keyboard layout failure",
                                    "send 5452 50524f46", "icon 141", "post 5350 4f50454e"}));
  // The compiled default stays, and capacity stays at its initial 0.
  EXPECT_EQ(session_->default_layout(), assign::kCompiledDefaultLayout);
  EXPECT_EQ(session_->macro_capacity(), 0u);
}

TEST_F(DeviceSessionTest, AttachWaitsForTheWindowsInitialisation) {
  // Cleared before Start, so the session blocks in WaitUntilInitialised during its attach; Settle
  // is called only after SetInitialised, since draining earlier would wait on the thread held in
  // that wait.
  sink_.ClearInitialised();
  auto library = std::make_unique<ScriptedLibrary>();
  library_ = library.get();
  library_->set_responder(HealthyKeyboard);
  link_ = std::make_unique<DeviceLink>(std::move(library), kFastTiming);
  session_ = std::make_unique<DeviceSession>(*link_, sink_, auto_open_);
  ASSERT_TRUE(session_->Start());
  // Returns once the session is waiting; by then only the first send has happened.
  sink_.WaitForWaiter();
  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46"}));
  sink_.SetInitialised();
  Settle();
  EXPECT_EQ(sink_.events(), (Events{"send 5452 50524f46", "icon 141", "post 5350 4f50454e"}));
}

TEST_F(DeviceSessionTest, GBankSwitchTogglesAndTwiceReturnsToBankA) {
  StartWith(1);
  sink_.Clear();
  // Each toggle sends, shows the bank and writes a two-byte status; the second toggle returns to
  // bank A with a different second byte.
  Consumer(kCodeGBankToggle);
  EXPECT_TRUE(session_->g_bank_b());
  Consumer(kCodeGBankToggle);
  EXPECT_FALSE(session_->g_bank_b());
  EXPECT_EQ(sink_.events(), (Events{"send 5045 4c4544", "gbank B", "send 5045 4c4544", "gbank A"}));
  EXPECT_EQ(library_->status_writes(),
            (std::vector<std::vector<uint8_t>>{{0x05, 0x03}, {0x05, 0x02}}));
}

TEST_F(DeviceSessionTest, ConsumerCodesActAsTheirTableSays) {
  StartWith(1);
  // Each code with the exact events it must cause; the last three codes cause nothing.
  const struct {
    uint16_t code;
    Events events;
  } cases[] = {
      {kCodeLightingChanged, {"timer 1051 0"}},
      {kCodeMacroPlaying, {"icon 142"}},
      {kCodeMacroDone, {"icon 141"}},
      {0x1801, {}},
      {0x1804, {}},
      {0x1234, {}},
  };
  for (const auto& c : cases) {
    // Labels any failure with the code being checked.
    SCOPED_TRACE(c.code);
    sink_.Clear();
    Consumer(c.code);
    EXPECT_EQ(sink_.events(), c.events);
  }
  // A report too short to hold a code, and a count change on the consumer registration.
  sink_.Clear();
  // A one-byte report cannot hold a two-byte code and must be ignored.
  library_->Notify(NotificationKind::kData, kTagConsumer, 1, {0xFF});
  library_->Notify(NotificationKind::kDeviceCount, kTagConsumer, 0);
  // One Settle handles both notifications before the single check.
  Settle();
  EXPECT_EQ(sink_.events(), (Events{}));
}

TEST_F(DeviceSessionTest, MacroDoneBeforeAnyAttachShowsTheNoKeyboardIcon) {
  // With no keyboard ever attached, macro done shows 128 rather than 141.
  StartWith(0);
  Consumer(kCodeMacroDone);
  EXPECT_EQ(sink_.events(), (Events{"icon 128"}));
}

}  // namespace
}  // namespace tarvik::device
