/*
 * Test helpers for running the program on a private X server. ChildProcess owns one child's pid,
 * reaps it when asked whether it runs, and kills it on destruction. DesktopSession checks for
 * Xvfb, xdotool and trayer, starts Xvfb, points DISPLAY and Qt's platform at it, and optionally
 * waits for a trayer window. It must be ready before the program under test starts, since that
 * program inherits these variables; its window listing, clicks and key typing all run xdotool
 * through the shell.
 */
#include "desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "support/run_command.h"
#include "support/wait_until.h"

namespace tarvik::testing {
namespace {

// Returns the child's pid to the parent, or -1 when fork fails; the child runs argv with its
// standard streams on /dev/null and only keep_fd kept among the higher descriptors.
pid_t Spawn(const std::vector<std::string>& argv, int keep_fd = -1) {
  const pid_t pid = fork();
  // Only the forked child continues past this line.
  if (pid != 0) return pid;
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  for (int fd = 3; fd < 256; ++fd)
    if (fd != keep_fd) close(fd);
  execvp(args[0], args.data());
  // Exit code 127 is the shell's code for a command that could not be run; _exit skips the
  // parent's atexit handlers and stdio flushing in the copy.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : pid_(Spawn(argv)) {}

ChildProcess ChildProcess::Adopt(pid_t pid) {
  ChildProcess child;
  child.pid_ = pid;
  return child;
}

ChildProcess::~ChildProcess() {
  if (running()) {
    // Killed and then waited for, so no zombie is left behind.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), status_(other.status_) {
  // -1 makes the moved-from destructor leave the child alone.
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  // Swapping hands this object's previous child to other, which kills it when destroyed.
  std::swap(pid_, other.pid_);
  std::swap(status_, other.status_);
  return *this;
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // Once the child has ended, its status is kept and pid_ cleared, because a reaped pid cannot be
  // waited for again.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    pid_ = -1;
    return false;
  }
  return true;
}

int ChildProcess::Wait(int limit_ms) {
  if (!WaitUntil([this] { return !running(); }, std::chrono::milliseconds(limit_ms),
                 std::chrono::milliseconds(5))) {
    return -1;
  }
  // -1 for a timeout or death by a signal; exit(3) gives 3.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void ChildProcess::Kill(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

bool HaveCommand(const std::string& name) {
  // command -v succeeds only when the shell finds the name.
  return RunCommand("command -v " + name + " >/dev/null").exit_code == 0;
}

DesktopSession::DesktopSession(bool with_tray) {
  // missing_tool_ lets a test skip instead of failing when a tool is absent; trayer is required
  // even without a tray.
  for (const char* tool : {"Xvfb", "xdotool", "trayer"}) {
    if (!HaveCommand(tool)) {
      missing_tool_ = tool;
      error_ = std::string(tool) + " is not installed";
      return;
    }
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  // Xvfb writes its display number to the descriptor once it accepts clients.
  const pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                           "1280x800x24", "-nolisten", "tcp"},
                          pipe_fds[1]);
  // The parent's write end is closed so that the read sees end of file if Xvfb exits without
  // writing.
  close(pipe_fds[1]);
  xvfb_ = ChildProcess::Adopt(pid);
  std::string number;
  pollfd waiting{pipe_fds[0], POLLIN, 0};
  // Reads one byte at a time until a newline, end of file, an error or 20 seconds without data:
  // "99\n" gives the display ":99".
  while (poll(&waiting, 1, 20000) > 0) {
    char c = 0;
    if (read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(pipe_fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  // Without the Wayland variable and with the xcb platform, Qt programs started later use this X
  // display.
  unsetenv("WAYLAND_DISPLAY");
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (with_tray) {
    // The tray is there once its window is; a trayer that gave up early is started again.
    const bool shown = WaitUntil(
        [this] {
          if (!trayer_.running()) {
            trayer_ = ChildProcess({"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                    "request", "--height", "28"});
          }
          return !VisibleWindows(trayer_.pid()).empty();
        },
        std::chrono::seconds(60), kDesktopLook);
    if (!shown) {
      error_ = "trayer did not show its window on " + display_;
      return;
    }
  }
  ready_ = true;
}

std::vector<WindowPlace> DesktopSession::VisibleWindowPlaces(pid_t pid) const {
  const CommandRun run =
      RunCommand("for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid) +
                 " 2>/dev/null); do eval $(xdotool getwindowgeometry --shell $w); "
                 "echo \"$X $Y $WIDTH $HEIGHT $(xdotool getwindowname $w)\"; done");
  std::vector<WindowPlace> windows;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    WindowPlace place;
    // Lines without four leading numbers are skipped.
    if (!(fields >> place.x >> place.y >> place.width >> place.height)) continue;
    // The name is the rest of the line, spaces included.
    std::getline(fields >> std::ws, place.name);
    windows.push_back(place);
  }
  return windows;
}

std::vector<std::string> DesktopSession::VisibleWindows(pid_t pid) const {
  std::vector<std::string> windows;
  for (const WindowPlace& place : VisibleWindowPlaces(pid)) {
    windows.push_back(std::to_string(place.width) + "x" + std::to_string(place.height) + " " +
                      place.name);
  }
  return windows;
}

bool DesktopSession::Click(int x, int y) const {
  // --sync waits until the pointer has arrived before pressing button 1.
  return RunCommand("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                    " click 1")
             .exit_code == 0;
}

bool DesktopSession::TypeKeys(const std::string& keys) const {
  // The shell splits keys at spaces, so "a b" presses a and then b.
  return RunCommand("xdotool key " + keys).exit_code == 0;
}

}  // namespace tarvik::testing
