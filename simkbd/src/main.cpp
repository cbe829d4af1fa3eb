// tarvik-simkbd: a keyboard in a process. Running is plugged in; its memory file is its
// flash. See wire.h for the sockets and the control commands.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "simkbd/keyboard.h"
#include "simkbd/memory_file.h"
#include "simkbd/saver.h"
#include "simkbd/server.h"
#include "simkbd/trace.h"
#include "simkbd/wire.h"

namespace {

constexpr int kMaxLatencyMs = 60'000;

struct Options {
  std::string memory_path;
  std::string trace_path;
  std::string socket_path = simkbd::DeviceSocketPathFromEnvironment();
  int latency_ms = 1;
};

void Usage() {
  std::fprintf(stderr,
               "usage: tarvik-simkbd --memory FILE [--trace FILE] [--latency-ms N] "
               "[--socket PATH]\n");
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tarvik-simkbd: %s needs a value\n", argv[i]);
      return false;
    }
    const std::string_view value = argv[++i];
    if (name == "--memory") {
      options.memory_path = value;
    } else if (name == "--trace") {
      options.trace_path = value;
    } else if (name == "--socket") {
      options.socket_path = value;
    } else if (name == "--latency-ms") {
      int ms = -1;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
      if (error != std::errc() || end != value.data() + value.size() || ms < 0 ||
          ms > kMaxLatencyMs) {
        std::fprintf(stderr, "tarvik-simkbd: --latency-ms takes 0..%d\n", kMaxLatencyMs);
        return false;
      }
      options.latency_ms = ms;
    } else {
      std::fprintf(stderr, "tarvik-simkbd: unknown option %s\n", argv[i - 1]);
      return false;
    }
  }
  if (options.memory_path.empty()) {
    std::fprintf(stderr, "tarvik-simkbd: --memory FILE is required\n");
    return false;
  }
  return true;
}

simkbd::Memory LoadMemory(const std::string& path) {
  simkbd::Memory memory = simkbd::Memory::Defaults();
  const simkbd::LoadOutcome outcome = simkbd::LoadMemoryFile(path, memory);
  if (outcome.result == simkbd::LoadResult::kRejected) {
    // Keep the unreadable file for inspection instead of overwriting it at the next save.
    const std::string aside = path + ".corrupt";
    const bool kept = rename(path.c_str(), aside.c_str()) == 0;
    std::fprintf(stderr,
                 "tarvik-simkbd: memory file %s unusable (%s); starting from defaults%s%s\n",
                 path.c_str(), outcome.message.c_str(), kept ? ", old file kept as " : "",
                 kept ? aside.c_str() : "");
  }
  return memory;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    Usage();
    return 2;
  }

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
    return 1;
  }

  simkbd::TraceWriter trace(options.trace_path);
  if (!options.trace_path.empty() && !trace.enabled()) {
    std::fprintf(stderr, "tarvik-simkbd: cannot open trace file %s\n", options.trace_path.c_str());
    return 1;
  }
  simkbd::Server server(options.socket_path, trace);
  std::string error;
  if (!server.Listen(error)) {
    std::fprintf(stderr, "tarvik-simkbd: %s\n", error.c_str());
    return 1;
  }

  simkbd::MemorySaver saver(options.memory_path);
  simkbd::SimKeyboard keyboard(server, LoadMemory(options.memory_path), saver);
  keyboard.set_latency(std::chrono::milliseconds(options.latency_ms));

  std::fprintf(stderr, "tarvik-simkbd: plugged in on %s\n", options.socket_path.c_str());
  server.Run(keyboard, stop_fd);

  keyboard.SaveNow();
  saver.Flush();
  close(stop_fd);
  return 0;
}
