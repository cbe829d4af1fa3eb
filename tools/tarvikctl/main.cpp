// tarvikctl: the command line over Tarvik's core, for scripts, power users and tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli_output.h"
#include "commands.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvikctl COMMAND [ARGS]\n"
    "  info [--json]          is a keyboard present; its profile, macro memory and effects\n"
    "  new FILE               write a default profile file\n"
    "  check FILE             is FILE a valid profile file\n"
    "  dump FILE [--json]     a profile file's assignments and macros\n"
    "  read FILE              read the keyboard's key tables and macros into FILE\n"
    "  write FILE             write FILE's key tables (all profiles) and macros to the keyboard\n"
    "  profile [0|1|2]        show or set the keyboard's on-board profile\n"
    "  sim plug|unplug        plug the simulated keyboard in or out\n"
    "  sim gbank              press the simulated keyboard's G bank switch\n"
    "  sim notify CODE        send a notification code (e.g. 0x0401)\n"
    "  sim latency MS         set the delay per direction\n"
    "  sim fault KIND ...     drop N | echo N | refuse ff|fe N | disconnect N | late MS N | clear\n"
    "  sim status             the simulated keyboard's state\n"
    "  sim dump AREA          config layout keytable0 keytable1 keytable2 macros lighting "
    "colours\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? tarvik::ctl::kExitUsage : tarvik::ctl::kExitOk;
  }
  const std::string command = argv[1];
  const tarvik::ctl::Args args(argv + 2, argv + argc);
  if (command == "info") return tarvik::ctl::RunInfo(args);
  if (command == "sim") return tarvik::ctl::RunSim(args);
  if (command == "new") return tarvik::ctl::RunNew(args);
  if (command == "check") return tarvik::ctl::RunCheck(args);
  if (command == "dump") return tarvik::ctl::RunDump(args);
  if (command == "read") return tarvik::ctl::RunRead(args);
  if (command == "write") return tarvik::ctl::RunWrite(args);
  if (command == "profile") return tarvik::ctl::RunProfile(args);
  return tarvik::ctl::Fail(tarvik::ctl::kExitUsage,
                           "unknown command '" + command + "' (try --help)");
}
