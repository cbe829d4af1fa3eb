// tarvik-simkbd: a keyboard in a process. Running is plugged in; its memory file is its
// flash. See wire.h for the sockets and the control commands.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "simkbd/keyboard.h"
#include "simkbd/memory_startup.h"
#include "simkbd/memory_store.h"
#include "simkbd/options.h"
#include "simkbd/server.h"
#include "simkbd/trace.h"
#include "simkbd/wire.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void Say(const std::string& message) {
  std::fprintf(stderr, "tarvik-simkbd: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  simkbd::Options defaults;
  defaults.socket_path = simkbd::DeviceSocketPathFromEnvironment();
  const simkbd::CommandLine command_line = simkbd::ParseCommandLine(arguments, defaults);
  switch (command_line.action) {
    case simkbd::Action::kHelp:
      std::fputs(simkbd::HelpText().c_str(), stdout);
      return 0;
    case simkbd::Action::kVersion:
      std::fputs(simkbd::VersionLine().c_str(), stdout);
      return 0;
    case simkbd::Action::kUsageError:
      Say(command_line.error);
      std::fputs(std::string(simkbd::UsageLine()).c_str(), stderr);
      return kExitUsage;
    case simkbd::Action::kRun:
      break;
  }
  const simkbd::Options& options = command_line.options;

  // Replies leave on a timer; the default 50 us of timer slack would add to every frame's
  // latency, which a real interrupt endpoint does not have.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  // Stop requests arrive through a descriptor the event loop waits on; blocked before any
  // thread starts so that no other thread takes them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  const int stop_fd = signalfd(-1, &stop_signals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (stop_fd < 0) {
    std::perror("tarvik-simkbd: signalfd");
    return kExitFailure;
  }

  // The memory comes first: a simulator that cannot have its memory never answers on a socket.
  simkbd::StartupMemory memory = simkbd::OpenMemory(options.memory_path);
  if (!memory.message.empty()) Say(memory.message);
  if (!memory.ok) return kExitFailure;

  simkbd::TraceWriter trace(options.trace_path);
  if (!options.trace_path.empty() && !trace.enabled()) {
    Say("cannot open trace file " + options.trace_path);
    return kExitFailure;
  }
  simkbd::Server server(options.socket_path, trace);
  std::string error;
  if (!server.Listen(error)) {
    Say(error);
    return kExitFailure;
  }

  simkbd::MemoryFileStore store(options.memory_path);
  simkbd::SimKeyboard keyboard(server, std::move(memory.memory), store);
  keyboard.set_latency(std::chrono::milliseconds(options.latency_ms));

  Say("plugged in on " + options.socket_path);
  server.Run(keyboard, stop_fd);

  close(stop_fd);
  return keyboard.SaveNow() ? 0 : kExitFailure;
}
