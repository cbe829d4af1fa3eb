// tarvikctl profile [1|2|3] [--json]: shows or sets the keyboard's on-board profile, numbered
// as the window's profile buttons are; --json gives the keyboard's own index 0..2 as well.
#include <QJsonObject>
#include <atomic>
#include <cstdio>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "json_output.h"
#include "open_link.h"
#include "profiles/device_profile.h"

namespace tarvik::ctl {
namespace {

// Number of on-board profiles. The keyboard's own index runs from 0 to kProfileCount - 1, and the
// user-facing number is one higher.
constexpr int kProfileCount = 3;

}  // namespace

int RunProfile(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  // Only a single character from '1' to '3' is accepted, so "0", "4" and "12" fail as usage errors
  // before the keyboard is opened. With no positional the command shows the current profile
  // instead of setting it.
  if (args.size() == 1 && (args[0].size() != 1 || args[0][0] < '1' || args[0][0] > '3')) {
    return FailUsage(
        parsed.path,
        "the profile must be 1, 2 or 3 (as on the window's buttons), not " + Quoted(args[0]));
  }
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  // A link can open with no keyboard on it, so an empty device list is reported here rather than
  // left to fail later.
  if (link->DeviceCount() <= 0) return Fail(kExitFailed, "no keyboard attached");
  // The cache is local and starts at -1, so nothing carries over from one run to the next.
  std::atomic<int> cache{-1};
  profiles::DeviceProfile profile(link->commands(), cache);
  if (!args.empty()) {
    // Turns the button number into the keyboard's index: "2" becomes 1.
    const int wanted = args[0][0] - '1';
    if (const int set = profile.SetDeviceProfile(wanted); set != device::kOk) {
      return Fail(kExitFailed, std::string("the keyboard did not take the profile: ") +
                                   device::DescribeResult(set));
    }
    SayChanged("profile " + args[0] + " is the keyboard's profile now");
    return kExitOk;
  }
  const int current = profile.GetDeviceProfile();
  // A read that gives anything outside 0..2, such as -1, counts as a failed read rather than a
  // profile.
  if (current < 0 || current >= kProfileCount) {
    return Fail(kExitFailed, "cannot read the keyboard's profile");
  }
  if (parsed.Has("--json")) {
    // With index 1, for example, the JSON is {"profile": 1, "profile_number": 2}.
    return PrintJson(QJsonObject{{"profile", current}, {"profile_number", current + 1}});
  }
  std::printf("%d\n", current + 1);
  // A failed flush, such as stdout being a closed pipe, gives a failing exit code even though
  // printf ran.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

TARVIKCTL_COMMAND(
    {.name = "profile",
     .order = 25,
     .usage = "  profile [1|2|3]        show or set the keyboard's on-board profile\n",
     .help = "Shows or sets the on-board profile the keyboard uses. Profiles are numbered 1 to 3,\n"
             "as on the window's profile buttons; --json shows \"profile\", the keyboard's own\n"
             "index 0 to 2, and \"profile_number\", 1 to 3.\n"
             "\n"
             "examples:\n"
             "  tarvikctl profile\n"
             "  tarvikctl profile 2\n",
     .syntax = {.options = {{"--json"}}, .positionals = {"1|2|3"}, .optional_positionals = 1},
     .run = RunProfile});

}  // namespace tarvik::ctl
