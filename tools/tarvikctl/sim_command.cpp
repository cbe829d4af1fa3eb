// tarvikctl sim ...: drives the simulated keyboard through its control socket. The reply
// "ok [detail]" prints the detail and exits 0; "error <reason>" exits 1 with the reason.
#include <cstdio>
#include <set>
#include <string>

#include "cli_output.h"
#include "commands.h"
#include "simkbd/control_client.h"
#include "simkbd/wire.h"

namespace tarvik::ctl {

int RunSim(const Args& args) {
  static const std::set<std::string> kCommands = {"plug",    "unplug", "gbank",  "notify",
                                                  "latency", "fault",  "status", "dump"};
  if (args.empty() || kCommands.count(args[0]) == 0) {
    return Fail(kExitUsage,
                "sim: expected one of plug, unplug, gbank, notify, latency, fault, "
                "status, dump");
  }
  std::string line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += ' ';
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

TARVIKCTL_COMMAND(
    "sim", 90,
    "  sim plug|unplug        plug the simulated keyboard in or out\n"
    "  sim gbank              press the simulated keyboard's G bank switch\n"
    "  sim notify CODE        send a notification code (e.g. 0x0401)\n"
    "  sim latency MS         set the delay per direction\n"
    "  sim fault KIND ...     drop N | echo N | refuse ff|fe N | disconnect N | late MS N | clear\n"
    "  sim status             the simulated keyboard's state\n"
    "  sim dump AREA          config layout keytable0 keytable1 keytable2 macros lighting "
    "colours\n",
    RunSim);

}  // namespace tarvik::ctl
