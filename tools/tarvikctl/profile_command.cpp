// tarvikctl profile [N]: shows or sets the keyboard's on-board profile (0, 1 or 2).
#include <atomic>
#include <cstdio>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "open_link.h"
#include "profiles/device_profile.h"

namespace tarvik::ctl {

int RunProfile(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  if (args.size() == 1 && (args[0].size() != 1 || args[0][0] < '0' || args[0][0] > '2')) {
    return FailUsage(parsed.path, "the profile must be 0, 1 or 2, not " + Quoted(args[0]));
  }
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  if (link->DeviceCount() <= 0) return Fail(kExitFailed, "no keyboard attached");
  std::atomic<int> cache{-1};
  profiles::DeviceProfile profile(link->commands(), cache);
  if (!args.empty()) {
    const int wanted = args[0][0] - '0';
    if (const int set = profile.SetDeviceProfile(wanted); set != device::kOk) {
      return Fail(kExitFailed, std::string("the keyboard did not take the profile: ") +
                                   device::DescribeResult(set));
    }
    return kExitOk;
  }
  const int current = profile.GetDeviceProfile();
  if (current < 0) return Fail(kExitFailed, "cannot read the keyboard's profile");
  std::printf("%d\n", current);
  return kExitOk;
}

TARVIKCTL_COMMAND(
    {.name = "profile",
     .order = 25,
     .usage = "  profile [0|1|2]        show or set the keyboard's on-board profile\n",
     .syntax = {.positionals = {"0|1|2"}, .optional_positionals = 1},
     .run = RunProfile});

}  // namespace tarvik::ctl
