// libQuellin's sim backend against a scripted keyboard socket: what the library sends, what
// the callbacks see, and how it treats a peer that misbehaves.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_keyboard.h"
#include "notification_recorder.h"
#include "quellin_api.h"
#include "thread_activity.h"

namespace quellin::testing {
namespace {

using namespace std::chrono_literals;

// Tags given at registration and handed back in each notification, so a test can tell which
// registration heard it. Only their being distinct matters here.
constexpr uint32_t kCtrl = 0x4354524C;
constexpr uint32_t kCons = 0x434F4E53;
constexpr uint32_t kDel = 0x004C4544;

const QuellinApi& Api() {
  return QuellinApi::Get();
}

// A full 64-byte command report. Byte i holds i*7 truncated to 8 bits; byte 40, for example, is
// 280 - 256 = 24. Byte 0 is then overwritten with report id 4.
std::vector<uint8_t> CommandFrame() {
  std::vector<uint8_t> frame(64);
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<uint8_t>(i * 7);
  frame[0] = 4;
  return frame;
}

class SimTranscript : public ::testing::Test {
 protected:
  // Every test gets its own temporary folder and socket path, and the sim backend is chosen before
  // any Init. QUELLIN_TRACE is cleared so that only the trace test has the library write a trace.
  void SetUp() override {
    ASSERT_TRUE(Api().complete()) << Api().error;
    char pattern[] = "/tmp/quellin-sim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    socket_ = folder_ + "/kbd.sock";
    setenv("QUELLIN_BACKEND", "sim", 1);
    setenv("QUELLIN_SIM_SOCKET", socket_.c_str(), 1);
    unsetenv("QUELLIN_TRACE");
    Recorder::Instance().Clear();
  }

  void TearDown() override {
    // End is called only when every export resolved, because a missing End would still be null.
    if (Api().complete()) Api().End();
    Recorder::Instance().Clear();
    unsetenv("QUELLIN_TRACE");
    // Removing the folder also removes the socket file and any trace file the test left.
    std::filesystem::remove_all(folder_);
  }

  // Runs Init while the keyboard takes the connection and says hello.
  void StartWith(FakeKeyboard& keyboard, bool present = true) {
    ASSERT_TRUE(keyboard.listening());
    // Init runs on its own thread so that this thread can accept the library's connection and send
    // the hello while Init is still in progress. get() then requires a positive result.
    auto init = std::async(std::launch::async, [] { return Api().Init(0); });
    ASSERT_TRUE(keyboard.Accept());
    keyboard.SendHello(present);
    ASSERT_GT(init.get(), 0);
  }

  std::string folder_, socket_;
};

TEST_F(SimTranscript, HelloMakesTheKeyboardCountOncePerDevice) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  // The cases cover an exact match on each collection, a product the keyboard lacks, and a usage
  // it lacks. The last one matches the vendor only: three collections, counted as one device.
  struct Case {
    QuellinUnitSelector selector;
    int count;
  } cases[] = {
      {kCommandChannel, 1},
      {kConsumer, 1},
      {kIndicator, 1},
      {Selector(0xFF1C, 0x0092, 0x0C45, 0x1234), 0},
      {Selector(0x0001, 0x0006), 0},
      {Selector(0, 0, 0x0C45, 0, QUELLIN_MATCH_VENDOR), 1},  // three collections, one device
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.selector.product_id << " "
                                      << c.selector.usage_page << ":" << c.selector.usage);
    EXPECT_EQ(Api().Count(c.selector), c.count);
  }
}

TEST_F(SimTranscript, WriteOneSendsExactlyOneOutputMessage) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  const std::vector<uint8_t> frame = CommandFrame();
  EXPECT_GT(Api().WriteOne(kCommandChannel, frame), 0);

  // Receive yields the next message the library wrote to the socket. An output message carries the
  // magic byte, type 'O', the target collection's usage page and usage, and the payload.
  const auto message = keyboard.Receive();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->magic, 0xA5);
  EXPECT_EQ(message->type, 'O');
  EXPECT_EQ(message->usage_page, 0xFF1C);
  EXPECT_EQ(message->usage, 0x0092);
  EXPECT_EQ(message->payload, frame);
  // One call, one message: the next one is the marker's.
  const std::vector<uint8_t> marker = {0x04, 0xEE};
  EXPECT_GT(Api().WriteOne(kCommandChannel, marker), 0);
  // If the first WriteOne had produced two messages, this Receive would return the frame again and
  // the payload check would fail.
  const auto next = keyboard.Receive();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->payload, marker);
}

TEST_F(SimTranscript, WriteReachesEveryMatchingCollection) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  // Matching vendor and product only selects all three collections of the keyboard. RequestWrite
  // then returns 3, one per collection, and three output messages follow.
  const QuellinUnitSelector whole_keyboard =
      Selector(0, 0, 0x0C45, 0x2F8A, QUELLIN_MATCH_VENDOR | QUELLIN_MATCH_PRODUCT);
  const std::vector<uint8_t> report = {0x05, 0x02};
  EXPECT_EQ(Api().RequestWrite(&whole_keyboard, nullptr, 0, report.data(), 2,
                               CheckValue(whole_keyboard, nullptr, 0, report), nullptr),
            3);
  // A set is used because the order in which the library visits the collections is not checked.
  std::set<std::pair<uint16_t, uint16_t>> reached;
  for (int i = 0; i < 3; ++i) {
    const auto message = keyboard.Receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->payload, report);
    reached.insert({message->usage_page, message->usage});
  }
  EXPECT_EQ(reached, (std::set<std::pair<uint16_t, uint16_t>>{
                         {0xFF1C, 0x0092}, {0x000C, 0x0001}, {0x0008, 0x0089}}));
}

TEST_F(SimTranscript, InputReportsReachTheRegistrationOfTheirCollectionInOrder) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  ASSERT_NE(Api().Register(kCommandChannel, Recorder::First, kCtrl), 0u);
  ASSERT_NE(Api().Register(kConsumer, Recorder::Second, kCons), 0u);

  const std::vector<uint8_t> reply = CommandFrame();
  // The reports are interleaved: consumer, command, consumer. Each must reach only the
  // registration on its own collection, and in send order.
  keyboard.SendInput(0x000C, 0x0001, {0xFF, 0x02});
  keyboard.SendInput(0xFF1C, 0x0092, reply);
  keyboard.SendInput(0x000C, 0x0001, {0x11, 0x18});
  const auto seen = Recorder::Instance().WaitFor(3);
  ASSERT_EQ(seen.size(), 3u);

  const struct {
    int callback;
    uint32_t tag;
    std::vector<uint8_t> bytes;
  } expected[] = {{2, kCons, {0xFF, 0x02}}, {1, kCtrl, reply}, {2, kCons, {0x11, 0x18}}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].callback, expected[i].callback);
    EXPECT_EQ(seen[i].kind, QUELLIN_KIND_DATA);
    EXPECT_EQ(seen[i].tag, expected[i].tag);
    EXPECT_EQ(seen[i].count, expected[i].bytes.size());
    EXPECT_EQ(seen[i].bytes, expected[i].bytes);
    // The buffer record must be present, carry the report's length, and point at the same bytes as
    // data.
    ASSERT_FALSE(seen[i].buffer_null);
    EXPECT_EQ(seen[i].buffer_length, expected[i].bytes.size());
    EXPECT_TRUE(seen[i].buffer_points_at_data);
  }
}

TEST_F(SimTranscript, PresenceChangesReachEveryRegistrationWhoseCountChanged) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  // Registrations 1 and 2 share the command channel. Registration 3 names a product that never
  // appears, so its count never changes.
  Api().Register(kCommandChannel, Recorder::First, 1);
  Api().Register(kCommandChannel, Recorder::Second, 2);
  Api().Register(Selector(0xFF1C, 0x0092, 0x0C45, 0x1234), Recorder::First, 3);  // never present

  keyboard.SendPresence(false);
  // The keyboard leaving drops the count from 1 to 0. Exactly two notifications, for tags 1 and 2,
  // arrive; registration 3 hears nothing.
  ASSERT_EQ(Recorder::Instance().WaitFor(2).size(), 2u);
  EXPECT_EQ(Api().Count(kCommandChannel), 0);
  keyboard.SendPresence(true);
  ASSERT_EQ(Recorder::Instance().WaitFor(4).size(), 4u);
  EXPECT_EQ(Api().Count(kCommandChannel), 1);
  // The same presence again changes no count, so nobody hears of it: the reports that follow
  // come next.
  keyboard.SendPresence(true);
  // The repeated presence produces no notification. With four already seen, seen[4] and seen[5]
  // are this report as delivered to the two command-channel registrations.
  keyboard.SendInput(0xFF1C, 0x0092, {0x04, 0xEE});

  const auto seen = Recorder::Instance().WaitFor(6);
  ASSERT_EQ(seen.size(), 6u);
  // The first four are count notifications: 0, 0 for the unplug, then 1, 1 for the plug, each with
  // null data and buffer.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, QUELLIN_KIND_DEVICE_COUNT);
    EXPECT_EQ(seen[i].count, i < 2 ? 0u : 1u);
    EXPECT_TRUE(seen[i].data_null);
    EXPECT_TRUE(seen[i].buffer_null);
  }
  // Sets are used because the order between the two registrations within one change is not
  // checked.
  EXPECT_EQ((std::set<uint32_t>{seen[0].tag, seen[1].tag}), (std::set<uint32_t>{1, 2}));
  EXPECT_EQ((std::set<uint32_t>{seen[2].tag, seen[3].tag}), (std::set<uint32_t>{1, 2}));
  EXPECT_EQ(seen[4].kind, QUELLIN_KIND_DATA);
  EXPECT_EQ(seen[5].kind, QUELLIN_KIND_DATA);
}

TEST_F(SimTranscript, CancelledRegistrationsHearNothingMore) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  // Ids are nonzero and increase with each registration.
  const uint32_t first = Api().Register(kCommandChannel, Recorder::First, 1);
  const uint32_t second = Api().Register(kCommandChannel, Recorder::Second, 2);
  const uint32_t third = Api().Register(kConsumer, Recorder::Second, 3);
  EXPECT_NE(first, 0u);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);

  // Deleting by id returns 1 once. It returns 0 for an id already deleted and for id 0. Deleting
  // by callback removes every registration using it: here second and third, hence 2.
  EXPECT_EQ(Api().DeleteRequestFromUnitId(first), 1);
  EXPECT_EQ(Api().DeleteRequestFromUnitId(first), 0);
  EXPECT_EQ(Api().DeleteRequestFromUnitId(0), 0);
  EXPECT_EQ(Api().DeleteRequestFromHandle(Recorder::Second), 2);

  // A registration made afterwards hears everything: the link itself is fine. Anything the
  // cancelled ones heard would come before its last notification.
  Api().Register(kConsumer, Recorder::First, 9);
  // No registration remains on the command channel, so this report reaches nobody. Registration 9
  // hears four things: the consumer report, count 0, count 1, and the last consumer report.
  keyboard.SendInput(0xFF1C, 0x0092, CommandFrame());
  keyboard.SendInput(0x000C, 0x0001, {0xFF, 0x02});
  keyboard.SendPresence(false);
  keyboard.SendPresence(true);
  keyboard.SendInput(0x000C, 0x0001, {0x01, 0x04});
  const auto seen = Recorder::Instance().WaitFor(4);
  ASSERT_EQ(seen.size(), 4u);
  for (const Seen& s : seen)
    EXPECT_EQ(s.tag, 9u);
  EXPECT_EQ(seen[0].bytes, (std::vector<uint8_t>{0xFF, 0x02}));
  EXPECT_EQ(seen[1].count, 0u);
  EXPECT_EQ(seen[2].count, 1u);
  EXPECT_EQ(seen[3].bytes, (std::vector<uint8_t>{0x01, 0x04}));
}

TEST_F(SimTranscript, RefusedCallsReturnZeroAndSendNothing) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  const std::vector<uint8_t> frame = CommandFrame();
  const std::vector<uint8_t> too_long(65, 4);
  const QuellinUnitSelector& sel = kCommandChannel;
  const QuellinUnitSelector odd_flags = Selector(0xFF1C, 0x0092, 0x0C45, 0x2F8A, 0x1F);
  // good is correct for the whole 64-byte frame with no callback and tag 0. The wrong-check cases
  // alter it by +1, by flipping bit 0x100, and by -1.
  const uint32_t good = CheckValue(sel, nullptr, 0, frame);
  const auto& api = Api();
  // id is reset to a nonzero value before each call, so the check below shows that the library
  // writes 0 into it on refusal.
  uint32_t id = 77;

  const struct {
    const char* what;
    std::function<int()> call;
  } calls[] = {
      {"write one, wrong check",
       [&] { return api.RequestWriteOne(&sel, nullptr, 0, frame.data(), 64, good + 1, &id); }},
      {"write, wrong check",
       [&] { return api.RequestWrite(&sel, nullptr, 0, frame.data(), 64, good ^ 0x100, &id); }},
      {"status write, wrong check",
       [&] { return api.RequestStatusWrite(&sel, nullptr, 0, frame.data(), 64, good - 1, &id); }},
      {"async read, wrong check",
       [&] {
         return api.RequestAsyncRead(&sel, Recorder::First, 1,
                                     CheckValue(sel, Recorder::First, 1) + 1, &id);
       }},
      {"device count, wrong check",
       [&] { return api.RequestGetDeviceCount(&sel, nullptr, 0, 12345, &id); }},
      {"check over other data",
       [&] { return api.RequestWriteOne(&sel, nullptr, 0, frame.data(), 63, good, &id); }},
      {"no selector",
       [&] { return api.RequestWriteOne(nullptr, nullptr, 0, frame.data(), 64, good, &id); }},
      {"no data", [&] { return api.RequestWriteOne(&sel, nullptr, 0, nullptr, 64, good, &id); }},
      {"length 0",
       [&] {
         // The check value matches empty data, so only the zero length can make this call fail.
         return api.RequestWriteOne(&sel, nullptr, 0, frame.data(), 0, CheckValue(sel, nullptr, 0),
                                    &id);
       }},
      {"length 65",
       [&] {
         // The check value is correct for all 65 bytes, so the length alone, one over 64, is what
         // gets refused.
         return api.RequestWriteOne(&sel, nullptr, 0, too_long.data(), 65,
                                    CheckValue(sel, nullptr, 0, too_long), &id);
       }},
      {"async read without callback",
       [&] { return api.RequestAsyncRead(&sel, nullptr, 1, CheckValue(sel, nullptr, 1), &id); }},
      {"device count with a callback",
       [&] {
         // The check value is right for this callback, so the refusal comes from the count request
         // being given a callback at all.
         return api.RequestGetDeviceCount(&sel, Recorder::First, 0,
                                          CheckValue(sel, Recorder::First, 0), &id);
       }},
      {"unknown selector flag",
       [&] {
         return api.RequestWriteOne(&odd_flags, nullptr, 0, frame.data(), 64,
                                    CheckValue(odd_flags, nullptr, 0, frame), &id);
       }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.what);
    id = 77;
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(id, 0u) << "a refused call leaves no id behind";
  }
  // The right value still works, and its message is the first the keyboard gets.
  const std::vector<uint8_t> marker = {0x04, 0xEE};
  // If any refused write had reached the socket, its message would come before the marker.
  EXPECT_GT(api.WriteOne(sel, marker), 0);
  const auto message = keyboard.Receive();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->payload, marker) << "a refused call sent something";
  // A refused registration would hear the report before this one.
  ASSERT_NE(api.Register(sel, Recorder::Second, 2), 0u);
  // If a refused RequestAsyncRead had registered callback 1, the recorder would see callback 1
  // before callback 2.
  keyboard.SendInput(0xFF1C, 0x0092, frame);
  const auto seen = Recorder::Instance().WaitFor(1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].callback, 2) << "a refused registration was made";
}

TEST_F(SimTranscript, MalformedMessagesDropTheLinkAndTheKeyboard) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } garbage[] = {
      {"wrong magic", {0x5A, 'I', 0x1C, 0xFF, 0x92, 0x00, 1, 4}},
      {"unknown type", {0xA5, 'X', 0, 0, 0, 0, 0}},
      {"an output message", {0xA5, 'O', 0x1C, 0xFF, 0x92, 0x00, 1, 4}},
      {"length over 64", {0xA5, 'I', 0x1C, 0xFF, 0x92, 0x00, 65}},
      {"presence of two bytes", {0xA5, 'P', 0, 0, 0, 0, 2, 1, 1}},
      {"presence 2", {0xA5, 'P', 0, 0, 0, 0, 1, 2}},
      {"presence for a collection", {0xA5, 'P', 0x1C, 0xFF, 0x92, 0x00, 1, 0}},
      {"a second hello", {0xA5, 'H', 0, 0, 0, 0, 5, 0x45, 0x0C, 0x8A, 0x2F, 1}},
      {"an empty input report", {0xA5, 'I', 0x1C, 0xFF, 0x92, 0x00, 0}},
  };
  for (const auto& g : garbage) {
    SCOPED_TRACE(g.what);
    {
      // Each case gets a fresh keyboard and Init. The keyboard is destroyed at the end of the
      // inner block, and then End and Clear reset the library and recorder for the next case.
      FakeKeyboard keyboard(socket_);
      StartWith(keyboard);
      Api().Register(kCommandChannel, Recorder::First, kCtrl);
      // Every one of these messages must make the library close the socket and treat the keyboard
      // as gone. The result is one count notification of 0, a count of 0, and writes refused.
      keyboard.SendRaw(g.bytes);
      EXPECT_TRUE(keyboard.PeerClosed());
      const auto seen = Recorder::Instance().WaitFor(1);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].kind, QUELLIN_KIND_DEVICE_COUNT);
      EXPECT_EQ(seen[0].count, 0u);
      EXPECT_EQ(Api().Count(kCommandChannel), 0);
      EXPECT_EQ(Api().WriteOne(kCommandChannel, CommandFrame()), 0);
    }
    Api().End();
    Recorder::Instance().Clear();
  }
}

TEST_F(SimTranscript, ReconnectsAfterADroppedLinkNoSoonerThanHalfASecond) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  Api().Register(kCommandChannel, Recorder::First, kCtrl);
  // The first byte is not the magic byte, so the library drops the link. It must not reconnect
  // before about half a second has passed; the 450 ms bound leaves 50 ms for timing slack.
  keyboard.SendRaw({0x00, 0x01, 0x02});
  ASSERT_TRUE(keyboard.PeerClosed());
  const auto dropped = std::chrono::steady_clock::now();
  ASSERT_TRUE(keyboard.Accept(3000));
  EXPECT_GE(std::chrono::steady_clock::now() - dropped, 450ms);
  keyboard.SendHello(true);

  const auto seen = Recorder::Instance().WaitFor(2);
  ASSERT_EQ(seen.size(), 2u);
  // One notification for the drop (count 0) and one after the new hello (count 1).
  EXPECT_EQ(seen[0].count, 0u);
  EXPECT_EQ(seen[1].kind, QUELLIN_KIND_DEVICE_COUNT);
  EXPECT_EQ(seen[1].count, 1u);
  EXPECT_EQ(Api().Count(kCommandChannel), 1);
}

TEST_F(SimTranscript, InitWithoutTheSimulatorWaitsForIt) {
  // With no socket present, Init still succeeds and the keyboard counts 0. A second Init returns a
  // positive value as well.
  ASSERT_GT(Api().Init(0), 0);
  EXPECT_EQ(Api().Count(kCommandChannel), 0);
  EXPECT_GT(Api().Init(0), 0) << "a second Init is fine";
  Api().Register(kCommandChannel, Recorder::First, kCtrl);

  // The library waits for the socket's folder to change (AnIdleLibraryDoesNotWakeUp shows it
  // does not poll); the simulator starts then.
  ASSERT_TRUE(WaitUntil(LibraryIsIdle));
  FakeKeyboard keyboard(socket_);
  ASSERT_TRUE(keyboard.Accept(10000)) << "the socket's appearance should bring the library";
  keyboard.SendHello(true);
  const auto seen = Recorder::Instance().WaitFor(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, QUELLIN_KIND_DEVICE_COUNT);
  EXPECT_EQ(seen[0].count, 1u);
}

TEST_F(SimTranscript, StandingStatusWriteFollowsTheKeyboardUntilCancelled) {
  FakeKeyboard keyboard(socket_);
  // The hello announces the keyboard as absent, so the status write below has nowhere to go.
  StartWith(keyboard, /*present=*/false);
  // Its notifications come after the standing writes to a keyboard that appeared.
  Api().Register(kIndicator, Recorder::Second, kDel);
  const std::vector<uint8_t> status = {0x05, 0x02};
  const std::vector<uint8_t> marker = {0x04, 0xEE};
  uint32_t id = 0;
  // With nothing to send, the call returns 0 but still assigns an id. That id names the standing
  // request, cancelled later with DeleteRequestFromUnitId.
  EXPECT_EQ(Api().RequestStatusWrite(&kIndicator, Recorder::First, kDel, status.data(), 2,
                                     CheckValue(kIndicator, Recorder::First, kDel, status), &id),
            0)
      << "nothing to send to yet";
  EXPECT_NE(id, 0u);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each plug sends the status once and brings one notification; each unplug brings one more.
    // That gives totals of 1 and 2 in round 0, and 3 and 4 in round 1.
    keyboard.SendPresence(true);
    const auto message = keyboard.Receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, 'O');
    EXPECT_EQ(message->usage_page, 0x0008);
    EXPECT_EQ(message->usage, 0x0089);
    EXPECT_EQ(message->payload, status);
    // Once per plug: the next message is the marker.
    ASSERT_EQ(Recorder::Instance().WaitFor(2 * round + 1).size(), 2u * round + 1);
    EXPECT_GT(Api().WriteOne(kCommandChannel, marker), 0);
    const auto next = keyboard.Receive();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->payload, marker);
    keyboard.SendPresence(false);
    ASSERT_EQ(Recorder::Instance().WaitFor(2 * round + 2).size(), 2u * round + 2);
  }

  // After cancelling, the plug still notifies (the fifth), but no status is sent: the next message
  // the keyboard gets is the marker.
  EXPECT_EQ(Api().DeleteRequestFromUnitId(id), 1);
  keyboard.SendPresence(true);
  ASSERT_EQ(Recorder::Instance().WaitFor(5).size(), 5u);
  EXPECT_GT(Api().WriteOne(kCommandChannel, marker), 0);
  const auto next = keyboard.Receive();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->payload, marker) << "a cancelled status write was sent";
}

TEST_F(SimTranscript, CallbacksMayCallBackIn) {
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  // Atomic because the hook reads it on the library's callback thread while this thread stores
  // Register's result. The store happens before any report is sent.
  std::atomic<uint32_t> own_id{0};
  const std::vector<uint8_t> answer = {0x04, 0x99};
  // The hook runs inside callback 1, on the thread that delivers notifications. It sends an
  // answer, checks that End returns 0 and Init positive there, then deletes its own registration.
  Recorder::Instance().SetHook([&](const Seen& seen) {
    if (seen.callback != 1) return;
    Api().WriteOne(kCommandChannel, answer);
    EXPECT_EQ(Api().End(), 0) << "End cannot wait for the callback that calls it";
    EXPECT_GT(Api().Init(0), 0) << "the library runs on";
    EXPECT_EQ(Api().DeleteRequestFromUnitId(own_id.load()), 1);
  });
  own_id = Api().Register(kCommandChannel, Recorder::First, kCtrl);
  Api().Register(kCommandChannel, Recorder::Second, 2);  // hears each report after the first
  keyboard.SendInput(0xFF1C, 0x0092, {0x04, 0x01});
  keyboard.SendInput(0xFF1C, 0x0092, {0x04, 0x02});

  const auto message = keyboard.Receive();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->payload, answer);
  // Three notifications: callback 1 and callback 2 for the first report, then only callback 2 for
  // the second.
  const auto seen = Recorder::Instance().WaitFor(3);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].callback, 1);
  EXPECT_EQ(seen[1].callback, 2);
  EXPECT_EQ(seen[2].callback, 2) << "it cancelled itself after one";
  EXPECT_EQ(seen[2].bytes, (std::vector<uint8_t>{0x04, 0x02}));
}

TEST_F(SimTranscript, TraceFileHasOneLinePerReport) {
  const std::string trace = folder_ + "/trace.txt";
  // Set before StartWith so that Init sees it. Each data report becomes one line: ">" for sent,
  // "<" for received, then the bytes in lowercase hex. The hello and the presence produce no line.
  setenv("QUELLIN_TRACE", trace.c_str(), 1);
  FakeKeyboard keyboard(socket_);
  StartWith(keyboard);
  Api().Register(kConsumer, Recorder::First, kCons);
  Api().WriteOne(kCommandChannel, std::vector<uint8_t>{0x04, 0x01, 0xab});
  ASSERT_TRUE(keyboard.Receive());
  keyboard.SendInput(0x000C, 0x0001, {0xFF, 0x02});
  ASSERT_EQ(Recorder::Instance().WaitFor(1).size(), 1u);
  Api().End();

  std::ifstream file(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"> 04 01 ab", "< ff 02"}));
}

TEST_F(SimTranscript, AnIdleLibraryDoesNotWakeUp) {
  // The first pass runs connected to a keyboard; the second waits for a socket that never appears.
  for (const bool simulator_running : {true, false}) {
    SCOPED_TRACE(simulator_running);
    std::optional<FakeKeyboard> keyboard;
    if (simulator_running) {
      keyboard.emplace(socket_);
      StartWith(*keyboard);
    } else {
      ASSERT_GT(Api().Init(0), 0);
    }
    Api().Register(kCommandChannel, Recorder::First, kCtrl);
    ASSERT_TRUE(WaitUntil(LibraryIsIdle));
    // A measuring window, not a wait: a polling thread would wake several times in it.
    const std::set<std::string> library_threads = LibraryThreads();
    // Exactly two threads are expected; a third would fall outside the wake-up count below.
    EXPECT_EQ(library_threads.size(), 2u) << "the callback thread and the backend's thread";
    const long before = WakeUps(library_threads);
    std::this_thread::sleep_for(1500ms);
    // Over 1.5 s, all the library's threads together may wake at most once.
    EXPECT_LE(WakeUps(library_threads) - before, 1);
    // End runs in each pass, so the second pass starts from a fresh Init.
    Api().End();
  }
}

}  // namespace
}  // namespace quellin::testing
