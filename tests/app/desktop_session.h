// A private X display (Xvfb) with an optional notification area (trayer), for tests that run
// the real program and look at its windows with xdotool. DISPLAY is set for the test process,
// so programs it starts appear there. Skips cleanly where the tools are not installed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvik::testing {

// A child process started with an argument list; killed (SIGKILL) if still running at the end.
class ChildProcess {
 public:
  ChildProcess() = default;
  explicit ChildProcess(const std::vector<std::string>& argv);
  // Takes over a child started otherwise.
  static ChildProcess Adopt(pid_t pid);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits for the exit (up to limit_ms); its exit code, -1 when it did not end or was killed.
  int Wait(int limit_ms);
  void Kill(int signal);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// A shown window: where it is on the screen, its size and its title.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string name;
};

class DesktopSession {
 public:
  // Starts Xvfb, and trayer when with_tray. error() says what is missing when it fails.
  explicit DesktopSession(bool with_tray);
  bool ready() const { return ready_; }
  // A tool this machine lacks (the test is skipped), else empty.
  const std::string& missing_tool() const { return missing_tool_; }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }

  // The visible windows of a process as "WIDTHxHEIGHT name" lines, through xdotool.
  std::vector<std::string> VisibleWindows(pid_t pid) const;
  std::vector<WindowPlace> VisibleWindowPlaces(pid_t pid) const;

  // A left click at a point of the screen, and keys typed into the focused window (xdotool
  // key names, e.g. "a b Return"). False when xdotool fails.
  bool Click(int x, int y) const;
  bool TypeKeys(const std::string& keys) const;

 private:
  ChildProcess xvfb_;
  ChildProcess trayer_;
  std::string display_;
  std::string missing_tool_;
  std::string error_;
  bool ready_ = false;
};

// True when a command is on PATH.
bool HaveCommand(const std::string& name);

}  // namespace tarvik::testing
