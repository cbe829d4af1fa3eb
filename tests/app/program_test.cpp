// The real tarvik on a private X display with a notification area (trayer), the real device
// library and a private simulated keyboard; windows are looked at with xdotool.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "desktop_session.h"
#include "support/run_command.h"
#include "support/sim_process.h"
#include "support/wait_until.h"

namespace tarvik::testing {
namespace {

using Windows = std::vector<std::string>;

bool IsMainWindow(const std::string& line) {
  return line.find("Gaming Keyboard Settings") != std::string::npos;
}

// The icon in trayer's area: a small window of the program's own.
bool IsTrayIcon(const std::string& line) {
  const int width = std::stoi(line);
  const int height = std::stoi(line.substr(line.find('x') + 1));
  return width <= 64 && height <= 64 && !IsMainWindow(line);
}

bool Any(const Windows& windows, bool (*is)(const std::string&)) {
  return std::any_of(windows.begin(), windows.end(), is);
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.running()) << sim_.error();
    sim_.ExportEnvironment();
  }

  // False (and the test is skipped) where the desktop tools are missing.
  bool StartDesktop(bool with_tray) {
    desktop_.emplace(with_tray);
    return desktop_->ready();
  }

  ChildProcess Tarvik(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), BinaryFolder() + "/tarvik");
    return ChildProcess(arguments);
  }

  // Waits until the process's visible windows satisfy the condition; the limit only ends a
  // hopeless wait.
  bool WaitForWindows(ChildProcess& program, const std::function<bool(const Windows&)>& done) {
    bool met = false;
    (void)WaitUntil(
        [&] { return (met = done(desktop_->VisibleWindows(program.pid()))) || !program.running(); },
        std::chrono::seconds(30), kDesktopLook);
    return met;
  }

  bool Ok(const std::string& control) { return sim_.Control(control).rfind("ok", 0) == 0; }

  SimProcess sim_;
  std::optional<DesktopSession> desktop_;
};

// Skipped where a desktop tool is not installed; a desktop that does not come up fails.
#define START_DESKTOP(with_tray)                                              \
  if (!StartDesktop(with_tray)) {                                             \
    if (!desktop_->missing_tool().empty()) GTEST_SKIP() << desktop_->error(); \
    FAIL() << desktop_->error();                                              \
  }

TEST_F(ProgramTest, FirstAttachOpensTheWindowASecondStartHandsOverAndKillEnds) {
  START_DESKTOP(true);
  ChildProcess first = Tarvik();
  ASSERT_TRUE(WaitForWindows(
      first, [](const Windows& w) { return Any(w, IsMainWindow) && Any(w, IsTrayIcon); }));

  // Unplugged, the window hides; plugged back, it stays hidden (and the keyboard is read).
  ASSERT_TRUE(Ok("unplug"));
  ASSERT_TRUE(WaitForWindows(first, [](const Windows& w) { return !Any(w, IsMainWindow); }));
  const std::size_t frames = sim_.TraceLines().size();
  ASSERT_TRUE(Ok("plug"));
  ASSERT_TRUE(
      WaitForWindows(first, [&](const Windows&) { return sim_.TraceLines().size() > frames; }));
  EXPECT_FALSE(Any(desktop_->VisibleWindows(first.pid()), IsMainWindow));

  // A second start brings the window up and ends with 0.
  ChildProcess second = Tarvik();
  EXPECT_EQ(second.Wait(10000), 0);
  ASSERT_TRUE(WaitForWindows(first, [](const Windows& w) { return Any(w, IsMainWindow); }));

  ChildProcess kill = Tarvik({"/KILL"});
  EXPECT_EQ(kill.Wait(10000), 0);
  EXPECT_EQ(first.Wait(20000), 0);
}

TEST_F(ProgramTest, StartHiddenShowsOnlyTheIcon) {
  START_DESKTOP(true);
  ChildProcess program = Tarvik({"/start"});
  ASSERT_TRUE(WaitForWindows(program, [](const Windows& w) { return Any(w, IsTrayIcon); }));
  // Attached and read: the configuration block went out (command 3).
  ASSERT_TRUE(WaitForWindows(program, [&](const Windows&) {
    const auto lines = sim_.TraceLines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.rfind("> 04 ", 0) == 0; });
  }));
  EXPECT_FALSE(Any(desktop_->VisibleWindows(program.pid()), IsMainWindow));
  program.Kill(SIGTERM);
}

TEST_F(ProgramTest, AKilledInstanceDoesNotBlockTheNextStart) {
  START_DESKTOP(true);
  ChildProcess killed = Tarvik({"/Start"});
  ASSERT_TRUE(WaitForWindows(killed, [](const Windows& w) { return Any(w, IsTrayIcon); }));
  killed.Kill(SIGKILL);
  EXPECT_EQ(killed.Wait(10000), -1);
  // Its lock and socket are left behind; the next start is the first instance again.
  ChildProcess next = Tarvik({"/Start"});
  ASSERT_TRUE(WaitForWindows(next, [](const Windows& w) { return Any(w, IsTrayIcon); }));
  EXPECT_TRUE(next.running());
  ChildProcess kill = Tarvik({"/Kill"});
  EXPECT_EQ(kill.Wait(10000), 0);
  EXPECT_EQ(next.Wait(20000), 0);
}

TEST_F(ProgramTest, WithoutANotificationAreaTheWindowShowsAtStart) {
  START_DESKTOP(false);
  ASSERT_TRUE(Ok("unplug"));  // so it is not the first attach that opens it
  ChildProcess program = Tarvik();
  ASSERT_TRUE(WaitForWindows(program, [](const Windows& w) { return Any(w, IsMainWindow); }));
  ChildProcess kill = Tarvik({"/Kill"});
  EXPECT_EQ(kill.Wait(10000), 0);
  EXPECT_EQ(program.Wait(20000), 0);
}

// A broken install ends the program with one line that says why, and exit code 1.
TEST(ProgramStart, AnUnusableDeviceLibraryIsNamed) {
  const CommandRun run = RunCommand("QT_QPA_PLATFORM=offscreen QUELLIN_BACKEND=no-such-backend " +
                                    BinaryFolder() + "/tarvik");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("tarvik: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Init failed"), std::string::npos) << run.out;
}

TEST(ProgramStart, HelpAndVersionNeedNoDisplay) {
  for (const char* option : {"--help", "--version"}) {
    const CommandRun run =
        RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + BinaryFolder() + "/tarvik " + option);
    EXPECT_EQ(run.exit_code, 0) << option;
    EXPECT_NE(run.out.find("tarvik"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace tarvik::testing
