// tarvikctl doctor: why a keyboard is found or not, one check a line with its fix.
#include <cstdio>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "diagnosis.h"
#include "open_link.h"
#include "profiles/config_block.h"

namespace tarvik::ctl {
namespace {

// Prints one finding as a four-character status column ("ok  " or "FAIL") followed by its text.
// The fix line appears only for a failed finding that has a fix, indented so it lines up under the
// text.
void Print(const Finding& finding) {
  std::printf("%s %s\n", finding.ok ? "ok  " : "FAIL", finding.found.c_str());
  if (!finding.ok && !finding.fix.empty()) std::printf("     fix: %s\n", finding.fix.c_str());
}

// Passes the given code through, or turns it into kExitFailed when flushing fails, so the command
// never reports success for output that was not written out.
int Flushed(int code) {
  return std::fflush(stdout) == 0 ? code : kExitFailed;
}

}  // namespace

// The surroundings checks are printed first, then the device library, then the keyboard. Each
// later step runs only when the one before it passed, so the first failing step decides the exit
// code.
int RunDoctor(const ParsedArgs&) {
  const std::vector<Finding> findings = CheckSurroundings();
  for (const Finding& finding : findings)
    Print(finding);
  std::string error;
  auto link = OpenLink(&error);
  if (!link) {
    Print({false, "the device library cannot be used: " + error,
           "build or reinstall Tarvik so that libQuellin.so lies beside tarvikctl"});
    return Flushed(kExitFailed);
  }
  Print({true, "the device library libQuellin.so is loaded", ""});
  if (link->DeviceCount() <= 0) {
    // The cause comes from the findings gathered before the library was opened, so it repeats the
    // first of them that failed, or a general cause when all passed.
    Print({false, "no keyboard found: " + NoKeyboardCause(findings), "see the first FAIL above"});
    return Flushed(kExitNoKeyboard);
  }
  profiles::ConfigBlock config{};
  if (const int read = link->commands().ReadConfigBlock(config); read != device::kOk) {
    Print({false, std::string("the keyboard does not answer: ") + device::DescribeResult(read),
           "plug it in again; run the command with -v to see the frames"});
    return Flushed(kExitFailed);
  }
  // The profile byte holds the keyboard's 0-based index, so 1 is added; a stored 2 prints as
  // profile 3.
  Print({true,
         "the keyboard answers: profile " +
             std::to_string(config[profiles::kConfigProfileByte] + 1) + ", " +
             std::to_string(profiles::MacroCapacityOf(config)) + " bytes of macro memory",
         ""});
  return Flushed(kExitOk);
}

TARVIKCTL_COMMAND(
    {.name = "doctor",
     .order = 12,
     .usage = "  doctor                 why a keyboard is found or not, with fixes\n",
     .help = "Checks, in order: which backend is chosen and why (QUELLIN_BACKEND); for hid,\n"
             "hidapi, the keyboard's hidraw nodes, whether this user may open them, and the\n"
             "udev rule; for sim, the socket (QUELLIN_SIM_SOCKET) and whether something answers\n"
             "there; then the device library and the keyboard itself. Each failed check says\n"
             "how to fix it. Exit 0 when the keyboard answers, 3 when none is found, 1 when the\n"
             "device library cannot be used or the keyboard does not answer.\n"
             "\nexample: tarvikctl doctor\n",
     .syntax = {},
     .run = RunDoctor});

}  // namespace tarvik::ctl
