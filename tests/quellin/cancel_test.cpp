// Cancelling against the callback thread: a cancel (by id, by callback, or stopping the
// library) returns only once a running callback of it has returned, and nothing of it is
// delivered afterwards; a cancel from a callback cannot wait for itself and must not try.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "library.h"
#include "thread_activity.h"

namespace quellin {
namespace {

using testing::WaitUntil;

const Collection kCommand{"kbd", "kbd", 0x0C45, 0x2F8A, 0xFF1C, 0x0092};
const QuellinUnitSelector kCommandSelector{QUELLIN_MATCH_ALL, 0x0C45, 0x2F8A, 0xFF1C, 0x0092, 0};

// No transport: Start reports the collections, and the test itself plays the backend's thread
// through the library's BackendEvents side.
class ScriptedBackend final : public Backend {
 public:
  bool Start(BackendEvents* events) override {
    events->CollectionsChanged({kCommand});
    return true;
  }
  void Stop() override {}
  Transfer WriteOutput(const Collection&, std::span<const uint8_t> report) override {
    return Transfer::Done(report.size());
  }
  Transfer SendFeature(const Collection&, std::span<const uint8_t>) override {
    return Transfer::Failed(EOPNOTSUPP);
  }
  Transfer GetFeature(const Collection&, std::span<uint8_t>) override {
    return Transfer::Failed(EOPNOTSUPP);
  }
};

std::unique_ptr<Library> StartedLibrary() {
  auto library = std::make_unique<Library>(std::make_unique<ScriptedBackend>());
  EXPECT_TRUE(library->Start());
  return library;
}

void Report(Library& library, uint8_t byte) {
  const uint8_t report[] = {0x04, byte};
  library.InputReport(kCommand, report);
}

// What a program's callback works on: freed by the program once the cancel returns.
struct Session {
  int reports = 0;
};

struct CancelWay {
  const char* name;
  std::function<void(Library&, uint32_t id, QuellinCallback)> cancel;
  bool library_runs_on;
};

const CancelWay kCancelWays[] = {
    {"by id", [](Library& l, uint32_t id, QuellinCallback) { EXPECT_TRUE(l.Cancel(id)); }, true},
    {"by callback",
     [](Library& l, uint32_t, QuellinCallback callback) {
       EXPECT_EQ(l.CancelCallback(callback), 1);
     },
     true},
    {"stopping the library", [](Library& l, uint32_t, QuellinCallback) { l.Stop(); }, false},
};

// A callback that holds the callback thread until the test releases it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  Session* session = nullptr;
  std::atomic<int> clock{0};
  std::atomic<int> callback_returned_at{0};
} g_gate;

int QUELLIN_CALL HeldCallback(const QuellinNotification*) {
  Session* session = nullptr;
  {
    std::unique_lock lock(g_gate.mutex);
    session = g_gate.session;
    g_gate.entered = true;
    g_gate.changed.notify_all();
    g_gate.changed.wait(lock, [] { return g_gate.released; });
  }
  ++session->reports;  // a use after free if the cancel did not wait
  g_gate.callback_returned_at = ++g_gate.clock;
  return 1;
}

TEST(Cancel, WaitsForTheRunningCallbackToReturn) {
  for (const CancelWay& way : kCancelWays) {
    SCOPED_TRACE(way.name);
    {
      std::lock_guard lock(g_gate.mutex);
      g_gate.entered = g_gate.released = false;
      g_gate.session = new Session;
    }
    auto library = StartedLibrary();
    const uint32_t id = library->Register(kCommandSelector, HeldCallback, 1);
    Report(*library, 0x01);
    {
      std::unique_lock lock(g_gate.mutex);
      g_gate.changed.wait(lock, [] { return g_gate.entered; });
    }

    std::atomic<pid_t> canceller_id{0};
    std::atomic<bool> cancel_returned{false};
    int cancel_returned_at = 0;
    std::thread canceller([&] {
      canceller_id = gettid();
      way.cancel(*library, id, HeldCallback);
      cancel_returned_at = ++g_gate.clock;
      cancel_returned = true;
      std::lock_guard lock(g_gate.mutex);
      delete std::exchange(g_gate.session, nullptr);  // as a program frees its session
    });
    // The callback is let go only once the cancel waits (or, wrongly, has returned).
    ASSERT_TRUE(WaitUntil([&] {
      return cancel_returned || (canceller_id != 0 && testing::BlockedInFutex(canceller_id));
    }));
    EXPECT_FALSE(cancel_returned) << "the cancel returned while its callback was running";
    {
      std::lock_guard lock(g_gate.mutex);
      g_gate.released = true;
    }
    g_gate.changed.notify_all();
    canceller.join();
    EXPECT_LT(g_gate.callback_returned_at, cancel_returned_at);
  }
}

// Notifications keep coming while the cancel runs; none may be delivered after it returned.
struct Stream {
  std::atomic<Session*> session{nullptr};
  std::atomic<int> late{0};
  std::mutex mutex;
  std::condition_variable changed;
  bool busy = false;  // the stream's callback has seen a few
  int witnessed = 0;  // reports seen by the witness registration
} g_stream;

constexpr int kStreamReports = 400;

int QUELLIN_CALL StreamCallback(const QuellinNotification*) {
  Session* session = g_stream.session.load();
  if (session == nullptr) {
    ++g_stream.late;
    return 1;
  }
  if (++session->reports == 10) {
    std::lock_guard lock(g_stream.mutex);
    g_stream.busy = true;
    g_stream.changed.notify_all();
  }
  return 1;
}

int QUELLIN_CALL WitnessCallback(const QuellinNotification*) {
  std::lock_guard lock(g_stream.mutex);
  ++g_stream.witnessed;
  g_stream.changed.notify_all();
  return 1;
}

TEST(Cancel, NothingIsDeliveredAfterTheCancelReturns) {
  for (const CancelWay& way : kCancelWays) {
    SCOPED_TRACE(way.name);
    g_stream.session = new Session;
    g_stream.late = 0;
    {
      std::lock_guard lock(g_stream.mutex);
      g_stream.busy = false;
      g_stream.witnessed = 0;
    }
    auto library = StartedLibrary();
    const uint32_t id = library->Register(kCommandSelector, StreamCallback, 1);
    ASSERT_NE(library->Register(kCommandSelector, WitnessCallback, 2), 0u);

    std::atomic<bool> cancelled{false};
    std::thread backend([&] {
      for (int i = 0; i < kStreamReports; ++i)
        Report(*library, static_cast<uint8_t>(i));
      // And more once the cancel is done: they must not reach the cancelled registration.
      if (!WaitUntil([&] { return cancelled.load(); })) ADD_FAILURE() << "the cancel never ended";
      for (int i = 0; i < 10; ++i)
        Report(*library, 0xEE);
    });
    {
      std::unique_lock lock(g_stream.mutex);
      g_stream.changed.wait(lock, [] { return g_stream.busy; });
    }
    way.cancel(*library, id, StreamCallback);
    Session* session = g_stream.session.exchange(nullptr);
    EXPECT_GE(session->reports, 10);
    delete session;
    cancelled = true;
    backend.join();

    if (way.library_runs_on) {
      // Every report reaches the witness after the cancelled registration's turn.
      std::unique_lock lock(g_stream.mutex);
      g_stream.changed.wait(lock, [] { return g_stream.witnessed == kStreamReports + 10; });
    }
    library->Stop();
    EXPECT_EQ(g_stream.late, 0);
  }
}

// A callback that cancels another registration and then its own.
struct SelfCancel {
  Library* library = nullptr;
  uint32_t own = 0;
  uint32_t other = 0;
  std::atomic<int> canceller_calls{0};
  std::atomic<int> other_calls{0};
  std::atomic<int> cancels_that_worked{0};
} g_self;

int QUELLIN_CALL CancellingCallback(const QuellinNotification*) {
  ++g_self.canceller_calls;
  g_self.cancels_that_worked += g_self.library->Cancel(g_self.other) ? 1 : 0;
  g_self.cancels_that_worked += g_self.library->Cancel(g_self.own) ? 1 : 0;
  return 1;
}

int QUELLIN_CALL OtherCallback(const QuellinNotification*) {
  ++g_self.other_calls;
  return 1;
}

TEST(Cancel, FromACallbackDoesNotWaitForItself) {
  auto library = StartedLibrary();
  g_self.library = library.get();
  g_self.own = library->Register(kCommandSelector, CancellingCallback, 1);
  g_self.other = library->Register(kCommandSelector, OtherCallback, 2);
  {
    std::lock_guard lock(g_stream.mutex);
    g_stream.witnessed = 0;
  }
  ASSERT_NE(library->Register(kCommandSelector, WitnessCallback, 3), 0u);
  for (uint8_t i = 0; i < 3; ++i)
    Report(*library, i);
  {
    std::unique_lock lock(g_stream.mutex);
    g_stream.changed.wait(lock, [] { return g_stream.witnessed == 3; });
  }
  EXPECT_EQ(g_self.canceller_calls, 1);
  EXPECT_EQ(g_self.cancels_that_worked, 2);
  EXPECT_EQ(g_self.other_calls, 0) << "its notification was queued before the cancel";
}

}  // namespace
}  // namespace quellin
