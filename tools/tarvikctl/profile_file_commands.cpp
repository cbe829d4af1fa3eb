// tarvikctl new | check | read | write: profile files, and moving them to and from the
// keyboard.
#include <cstdio>

#include "assign/keyboard_transfer.h"
#include "cli_output.h"
#include "commands.h"
#include "console_prompter.h"
#include "keyboard_target.h"
#include "open_link.h"
#include "profiles/profile_file.h"

namespace tarvik::ctl {
namespace {

std::optional<QString> OneFileArgument(const Args& args) {
  if (args.size() != 1 || args[0].empty()) return std::nullopt;
  return QString::fromStdString(args[0]);
}

// The syntax has checked the count, so what is left is an empty name.
int EmptyFileName(const ParsedArgs& parsed) {
  return FailUsage(parsed.path, "FILE must not be empty");
}

}  // namespace

int RunNew(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  std::string error;
  if (!profiles::WriteDefaultProfileFile(*path, &error)) {
    return Fail(kExitFailed, "cannot write " + args[0] + ": " + error);
  }
  return kExitOk;
}

int RunCheck(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  const profiles::CheckOutcome outcome = profiles::CheckProfileFile(*path, nullptr);
  if (outcome.result == profiles::kCheckValid) {
    std::printf("valid\n");
    return kExitOk;
  }
  std::printf("invalid (%d): %s\n", outcome.result, outcome.reason.c_str());
  return kExitFailed;
}

int RunRead(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  const auto target = ReadKeyboardTarget(*link, &error);
  if (!target) return Fail(kExitFailed, error);
  if (!assign::ReadKeyboardToFile(*path, *target)) {
    return Fail(kExitFailed, "reading the keyboard into " + args[0] + " failed");
  }
  return kExitOk;
}

int RunWrite(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  const profiles::CheckOutcome outcome = profiles::CheckProfileFile(*path, nullptr);
  if (outcome.result != profiles::kCheckValid) {
    return Fail(kExitFailed, args[0] + " is not a valid profile file: " + outcome.reason);
  }
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  const auto target = ReadKeyboardTarget(*link, &error);
  if (!target) return Fail(kExitFailed, error);

  assign::EditCopy edit;
  assign::DownloadCopy download;
  {
    std::lock_guard lock(edit.mutex());
    if (!profiles::LoadProfileFile(*path, edit.data())) {
      return Fail(kExitFailed, "cannot load " + args[0]);
    }
  }
  ConsolePrompter prompter;
  const assign::WriteResult written =
      assign::WriteKeyboard(edit, download, *target, assign::kAllProfiles, prompter);
  if (!written.ok()) {
    return Fail(kExitFailed, "writing to the keyboard failed: " + written.Describe());
  }
  return kExitOk;
}

const Syntax kOneFile{.positionals = {"FILE"}};

TARVIKCTL_COMMAND({.name = "new",
                   .order = 20,
                   .usage = "  new FILE               write a default profile file\n",
                   .syntax = kOneFile,
                   .run = RunNew});

TARVIKCTL_COMMAND({.name = "check",
                   .order = 21,
                   .usage = "  check FILE             is FILE a valid profile file\n",
                   .syntax = kOneFile,
                   .run = RunCheck});

TARVIKCTL_COMMAND(
    {.name = "read",
     .order = 23,
     .usage = "  read FILE              read the keyboard's key tables and macros into FILE\n",
     .syntax = kOneFile,
     .run = RunRead});

TARVIKCTL_COMMAND({.name = "write",
                   .order = 24,
                   .usage = "  write FILE             write FILE's key tables (all profiles) and "
                            "macros to the keyboard\n",
                   .syntax = kOneFile,
                   .run = RunWrite});

}  // namespace tarvik::ctl
