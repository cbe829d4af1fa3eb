// tarvikctl sim ...: drives the simulated keyboard through its control socket. The reply
// "ok [detail]" prints the detail and exits 0; "error <reason>" exits 1 with the reason.
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli_output.h"
#include "commands.h"
#include "simkbd/control_client.h"
#include "simkbd/wire.h"

namespace tarvik::ctl {
namespace {

// The control line is words separated by spaces, one line per command: an argument with a
// space or a control character in it would become other words or another command.
bool IsOneWord(const std::string& arg) {
  return !arg.empty() && std::none_of(arg.begin(), arg.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
  });
}

}  // namespace

int RunSim(const ParsedArgs& args) {
  std::string line = args.verb;
  for (const std::string& arg : args.positionals) {
    if (!IsOneWord(arg)) return FailUsage(args.path, Quoted(arg) + " is not one word");
    line += ' ';
    line += arg;
  }
  const std::string socket = simkbd::ControlSocketPath(simkbd::DeviceSocketPathFromEnvironment());
  const std::string reply = simkbd::SendControlLine(socket, line);
  if (reply.rfind("ok", 0) == 0) {
    const std::string detail = reply.size() > 3 ? reply.substr(3) : "";
    if (!detail.empty()) std::printf("%s\n", detail.c_str());
    return kExitOk;
  }
  const std::string reason = reply.rfind("error ", 0) == 0 ? reply.substr(6) : reply;
  return Fail(kExitFailed, "sim: " + reason);
}

// The simulated keyboard checks the values itself; here only their number.
TARVIKCTL_COMMAND(
    {.name = "sim",
     .order = 90,
     .usage =
         "  sim plug|unplug        plug the simulated keyboard in or out\n"
         "  sim gbank              press the simulated keyboard's G bank switch\n"
         "  sim notify CODE        send a notification code (e.g. 0x0401)\n"
         "  sim latency MS         set the delay per direction\n"
         "  sim fault KIND ...     drop N | echo N | refuse ff|fe N | disconnect N | late MS N | "
         "clear\n"
         "  sim status             the simulated keyboard's state\n"
         "  sim dump AREA          config layout keytable0 keytable1 keytable2 macros lighting "
         "colours\n",
     .syntax = {.verbs = {{"plug", {}, "plug the simulated keyboard in"},
                          {"unplug", {}, "unplug the simulated keyboard"},
                          {"gbank", {}, "press the simulated keyboard's G bank switch"},
                          {"notify",
                           {.positionals = {"CODE"}},
                           "send a notification code, 0..0xffff (e.g. 0x0401)"},
                          {"latency",
                           {.positionals = {"MS"}},
                           "set the delay per direction in milliseconds, 0..60000"},
                          {"fault",
                           {.positionals = {"KIND", "ARG", "ARG"}, .optional_positionals = 2},
                           "KIND is one of: drop N | echo N | refuse ff|fe N | disconnect N | "
                           "late MS N | clear"},
                          {"status", {}, "the simulated keyboard's state"},
                          {"dump",
                           {.positionals = {"AREA"}},
                           "a memory area in hex: config layout keytable0 keytable1 "
                           "keytable2 macros lighting colours"}}},
     .run = RunSim});

}  // namespace tarvik::ctl
