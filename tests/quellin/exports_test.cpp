// libQuellin.so as built: the twelve exports resolve by name, and Init chooses its backend
// from the environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "quellin_api.h"
#include "thread_activity.h"

namespace quellin::testing {
namespace {

TEST(QuellinExports, AllTwelveResolveByName) {
  const QuellinApi api = QuellinApi::Load(tarvik::testing::BinaryFolder() + "/libQuellin.so");
  EXPECT_NE(api.handle, nullptr);
  EXPECT_TRUE(api.complete()) << "missing: " << api.error;
}

TEST(QuellinExports, InternalSymbolsStayHidden) {
  const QuellinApi& api = QuellinApi::Get();
  ASSERT_TRUE(api.complete()) << api.error;
  // The shared wire code is linked in but must not clash with a program that has its own.
  EXPECT_EQ(dlsym(api.handle, "_ZN6simkbd23DefaultDeviceSocketPathB5cxx11Ev"), nullptr);
}

TEST(QuellinExports, UnknownBackendFailsInit) {
  const QuellinApi& api = QuellinApi::Get();
  ASSERT_TRUE(api.complete()) << api.error;
  for (const char* name : {"usb", "HID", "sim ", "simulator"}) {
    SCOPED_TRACE(name);
    setenv("QUELLIN_BACKEND", name, 1);
    EXPECT_EQ(api.Init(0), 0);
    EXPECT_EQ(api.Count(kCommandChannel), 0);
  }
  unsetenv("QUELLIN_BACKEND");
}

TEST(QuellinExports, CallsBeforeInitFailAndEndIsHarmless) {
  const QuellinApi& api = QuellinApi::Get();
  ASSERT_TRUE(api.complete()) << api.error;
  EXPECT_EQ(api.End(), 1);
  EXPECT_EQ(api.Register(
                kCommandChannel, [](const QuellinNotification*) { return 1; }, 1),
            0u);
  EXPECT_EQ(api.DeleteRequestFromUnitId(1), 0);
  EXPECT_EQ(api.End(), 1);
}

TEST(QuellinExports, InitRefusesFlags) {
  const QuellinApi& api = QuellinApi::Get();
  ASSERT_TRUE(api.complete()) << api.error;
  setenv("QUELLIN_BACKEND", "sim", 1);
  setenv("QUELLIN_SIM_SOCKET", "/nonexistent/quellin.sock", 1);
  EXPECT_EQ(api.Init(1), 0);
  EXPECT_GT(api.Init(0), 0);
  api.End();
  unsetenv("QUELLIN_BACKEND");
}

TEST(QuellinExports, HidBackendStartsWithoutAKeyboard) {
  const QuellinApi& api = QuellinApi::Get();
  ASSERT_TRUE(api.complete()) << api.error;
  unsetenv("QUELLIN_BACKEND");  // hid is the default
  ASSERT_GT(api.Init(0), 0);
  EXPECT_EQ(api.Count(kCommandChannel), 0);
  EXPECT_NE(api.Register(
                kCommandChannel, [](const QuellinNotification*) { return 1; }, 1),
            0u);
  EXPECT_EQ(api.WriteOne(kCommandChannel, std::vector<uint8_t>(64, 4)), 0);
  // Hot-plug comes from the udev monitor, so waiting costs nothing: a polling thread would
  // wake several times in the measuring window.
  ASSERT_TRUE(WaitUntil(LibraryIsIdle));
  const auto threads = LibraryThreads();
  EXPECT_EQ(threads.size(), 2u);
  const long before = WakeUps(threads);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_LE(WakeUps(threads) - before, 1);
  EXPECT_EQ(api.End(), 1);
}

}  // namespace
}  // namespace quellin::testing
