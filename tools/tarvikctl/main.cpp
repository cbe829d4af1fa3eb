// tarvikctl: the command line over Tarvik's core, for scripts, power users and tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli_output.h"
#include "commands.h"

namespace {

void PrintUsage(std::FILE* out) {
  std::fputs("usage: tarvikctl COMMAND [ARGS]\n", out);
  for (const tarvik::ctl::Command& command : tarvik::ctl::RegisteredCommands()) {
    std::fputs(command.usage, out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? tarvik::ctl::kExitUsage : tarvik::ctl::kExitOk;
  }
  const std::string name = argv[1];
  const tarvik::ctl::Args args(argv + 2, argv + argc);
  for (const tarvik::ctl::Command& command : tarvik::ctl::RegisteredCommands()) {
    if (name == command.name) return command.run(args);
  }
  return tarvik::ctl::Fail(tarvik::ctl::kExitUsage, "unknown command '" + name + "' (try --help)");
}
