// tarvikctl info [--json]: whether a keyboard is present and what its configuration block
// says. Exit 0 when the question could be answered (also when no keyboard is present).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "open_link.h"

namespace tarvik::ctl {
namespace {

constexpr std::size_t kProfileByte = 10;
constexpr std::size_t kMacroSizeByte = 11;
constexpr std::size_t kEffectListStart = 12;

struct KeyboardInfo {
  bool present = false;
  std::array<uint8_t, device::kConfigBlockSize> config{};

  int profile() const { return config[kProfileByte]; }
  unsigned macro_capacity() const { return config[kMacroSizeByte] * 128u; }
  std::vector<int> effects() const {
    std::vector<int> list;
    for (std::size_t i = kEffectListStart; i < config.size(); ++i) {
      if (config[i] != 0) list.push_back(config[i]);
    }
    return list;
  }
};

std::string JoinEffects(const std::vector<int>& effects, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(effects[i]);
  }
  return text;
}

void PrintJson(const KeyboardInfo& info) {
  if (!info.present) {
    std::printf("{\"present\": false}\n");
    return;
  }
  std::printf(
      "{\"present\": true, \"profile\": %d, \"macro_capacity\": %u, \"effects\": [%s], "
      "\"config\": \"%s\"}\n",
      info.profile(), info.macro_capacity(), JoinEffects(info.effects(), ", ").c_str(),
      Hex(info.config).c_str());
}

void PrintText(const KeyboardInfo& info) {
  if (!info.present) {
    std::printf("present: no\n");
    return;
  }
  std::printf("present: yes\nprofile: %d\nmacro capacity: %u bytes\neffects: %s\nconfig: %s\n",
              info.profile(), info.macro_capacity(), JoinEffects(info.effects(), " ").c_str(),
              Hex(info.config).c_str());
}

}  // namespace

int RunInfo(const ParsedArgs& args) {
  const bool json = args.Has("--json");
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);

  KeyboardInfo info;
  info.present = link->DeviceCount() > 0;
  if (info.present) {
    const int result = link->commands().ReadConfigBlock(info.config);
    if (result != device::kOk) {
      return Fail(kExitFailed, std::string("cannot read the configuration block: ") +
                                   device::DescribeResult(result));
    }
  }
  json ? PrintJson(info) : PrintText(info);
  return kExitOk;
}

TARVIKCTL_COMMAND(
    {.name = "info",
     .order = 10,
     .usage =
         "  info [--json]          is a keyboard present; its profile, macro memory and effects\n",
     .syntax = {.options = {{"--json"}}},
     .run = RunInfo});

}  // namespace tarvik::ctl
