// tarvikctl new | check | read | write: profile files, and moving them to and from the
// keyboard.
#include <QFileInfo>
#include <QJsonObject>
#include <cstdio>

#include "assign/keyboard_transfer.h"
#include "cli_output.h"
#include "commands.h"
#include "console_prompter.h"
#include "json_output.h"
#include "keyboard_target.h"
#include "open_link.h"
#include "profiles/profile_file.h"

namespace tarvik::ctl {
namespace {

// Gives the path only when there is exactly one positional and it is non-empty. Every other case
// gives nullopt, which callers report as an empty file name.
std::optional<QString> OneFileArgument(const Args& args) {
  if (args.size() != 1 || args[0].empty()) return std::nullopt;
  return QString::fromStdString(args[0]);
}

// The syntax has checked the count, so what is left is an empty name.
int EmptyFileName(const ParsedArgs& parsed) {
  return FailUsage(parsed.path, "FILE must not be empty");
}

// A file that is there already is replaced only with --force. What is not a regular file is
// left to the writer, which never replaces it.
bool MayWrite(const ParsedArgs& parsed, const QString& path) {
  const QFileInfo info(path);
  // No file, or anything that is not a regular file such as a directory, may be written. An
  // existing regular file may be written only when --force was given.
  return parsed.Has("--force") || !info.exists() || !info.isFile();
}

// The message uses the name as the user typed it, not the converted QString.
int Exists(const std::string& file) {
  return Fail(kExitFailed, file + " exists; give --force to replace it");
}

}  // namespace

// The overwrite check runs before anything is written, so an existing file is untouched unless
// --force was given.
int RunNew(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  if (!MayWrite(parsed, *path)) return Exists(args[0]);
  std::string error;
  if (!profiles::WriteDefaultProfileFile(*path, &error)) {
    return Fail(kExitFailed, "cannot write " + args[0] + ": " + error);
  }
  SayChanged("wrote a default profile file to " + args[0]);
  return kExitOk;
}

int RunCheck(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  const profiles::CheckOutcome outcome = profiles::CheckProfileFile(*path, nullptr);
  const bool valid = outcome.result == profiles::kCheckValid;
  // With --json, the exit code is the print result only when the file is valid. An invalid file
  // exits 1 even if the JSON printed fine.
  if (parsed.Has("--json")) {
    const int printed = PrintJson(QJsonObject{{"file", *path},
                                              {"valid", valid},
                                              {"result", outcome.result},
                                              {"reason", QString::fromStdString(outcome.reason)}});
    return valid ? printed : kExitFailed;
  }
  if (valid) {
    std::printf("valid\n");
    return kExitOk;
  }
  // The numeric result and the reason go to stdout with the verdict, and the exit code still shows
  // the failure.
  std::printf("invalid (%d): %s\n", outcome.result, outcome.reason.c_str());
  return kExitFailed;
}

int RunRead(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  // The overwrite check comes before the link is opened, so a refused file never touches the
  // keyboard.
  if (!MayWrite(parsed, *path)) return Exists(args[0]);
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  // Both the link and the target must succeed before reading. Each failure passes its own error
  // text through.
  const auto target = ReadKeyboardTarget(*link, &error);
  if (!target) return Fail(kExitFailed, error);
  if (!assign::ReadKeyboardToFile(*path, *target)) {
    return Fail(kExitFailed, "reading the keyboard into " + args[0] + " failed");
  }
  SayChanged("read the keyboard's key tables and macros into " + args[0]);
  return kExitOk;
}

int RunWrite(const ParsedArgs& parsed) {
  const Args& args = parsed.positionals;
  const auto path = OneFileArgument(args);
  if (!path) return EmptyFileName(parsed);
  // The file is checked before any link is opened, so an invalid file never reaches the keyboard
  // and the failure reason is shown.
  const profiles::CheckOutcome outcome = profiles::CheckProfileFile(*path, nullptr);
  if (outcome.result != profiles::kCheckValid) {
    return Fail(kExitFailed, args[0] + " is not a valid profile file: " + outcome.reason);
  }
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  const auto target = ReadKeyboardTarget(*link, &error);
  if (!target) return Fail(kExitFailed, error);

  // The loaded file goes into edit. download is passed to WriteKeyboard alongside it.
  assign::EditCopy edit;
  assign::DownloadCopy download;
  {
    // The lock is held only while the file is loaded into edit's data. It is released at the end
    // of this block, before WriteKeyboard receives edit.
    std::lock_guard lock(edit.mutex());
    if (!profiles::LoadProfileFile(*path, edit.data())) {
      return Fail(kExitFailed, "cannot load " + args[0]);
    }
  }
  // Questions that come up during the write are asked on the console.
  ConsolePrompter prompter;
  const assign::WriteResult written =
      assign::WriteKeyboard(edit, download, *target, assign::kAllProfiles, prompter);
  if (!written.ok()) {
    return Fail(kExitFailed, "writing to the keyboard failed: " + written.Describe());
  }
  SayChanged("wrote " + args[0] + " to the keyboard (key tables of all three profiles, macros)");
  return kExitOk;
}

// Used by write: exactly one FILE and no options.
const Syntax kOneFile{.positionals = {"FILE"}};
// Shared by new and read: both replace an existing FILE only with --force or its short form -f.
const Syntax kNewFile{.options = {{"--force", "", "-f"}}, .positionals = {"FILE"}};

// The order values appear to place commands in the listing: new 20, check 21, read 23, write 24,
// with profile at 25.
TARVIKCTL_COMMAND({.name = "new",
                   .order = 20,
                   .usage = "  new FILE [--force]     write a default profile file\n",
                   .help = "Writes a profile file with the keyboard's default key tables and no\n"
                           "macros. An existing FILE is replaced only with --force (-f).\n"
                           "\nexample: tarvikctl new ~/gaming.tvk\n",
                   .syntax = kNewFile,
                   .run = RunNew});

// Exits 0 when FILE is valid and 1 when it is not, with or without --json.
TARVIKCTL_COMMAND(
    {.name = "check",
     .order = 21,
     .usage = "  check FILE [--json]    is FILE a valid profile file\n",
     .help = "Says whether FILE is a profile file this program can load, and if not,\n"
             "the first thing wrong with it. Exit 0 when valid, 1 when not.\n"
             "\nexample: tarvikctl check ~/gaming.tvk --json\n",
     .syntax = {.options = {{"--json"}}, .positionals = {"FILE"}},
     .run = RunCheck});

TARVIKCTL_COMMAND(
    {.name = "read",
     .order = 23,
     .usage = "  read FILE [--force]    read the keyboard's key tables and macros into FILE\n",
     .help = "Reads the key tables of all three on-board profiles and the macros from the\n"
             "keyboard into a profile file. An existing FILE is replaced only with --force (-f).\n"
             "\nexample: tarvikctl read ~/backup.tvk\n",
     .syntax = kNewFile,
     .run = RunRead});

// No --force here, because write changes the keyboard and never writes to FILE.
TARVIKCTL_COMMAND({.name = "write",
                   .order = 24,
                   .usage = "  write FILE             write FILE's key tables (all profiles) and "
                            "macros to the keyboard\n",
                   .help = "Writes the key tables of all three profiles and the macros of a\n"
                           "profile file to the keyboard; FILE is checked first.\n"
                           "\nexample: tarvikctl write ~/gaming.tvk\n",
                   .syntax = kOneFile,
                   .run = RunWrite});

}  // namespace tarvik::ctl
