// tarvikctl info [--json]: whether a keyboard is present and what its configuration block
// says. Exit 3 with the cause when no keyboard is found (with --json the object still comes).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "diagnosis.h"
#include "lighting/effect_list.h"
#include "open_link.h"
#include "platform/paths.h"
#include "text/language_texts.h"

namespace tarvik::ctl {
namespace {

// Byte offsets in the configuration block: the on-board profile index, the macro memory size in
// units of 128 bytes, and the start of the effect list, which runs to the end of the block.
constexpr std::size_t kProfileByte = 10;
constexpr std::size_t kMacroSizeByte = 11;
constexpr std::size_t kEffectListStart = 12;

// Holds what RunInfo learned. When no keyboard is present only cause is filled; config stays all
// zero and named_effects stays empty.
struct KeyboardInfo {
  bool present = false;
  std::string cause;  // why not, when not present
  std::vector<lighting::EffectItem> named_effects;
  std::array<uint8_t, device::kConfigBlockSize> config{};

  // The keyboard's 0-based index; the text output and the JSON profile_number add 1 to it.
  int profile() const { return config[kProfileByte]; }
  // A stored 16 gives 16 * 128 = 2048 bytes.
  unsigned macro_capacity() const { return config[kMacroSizeByte] * 128u; }
  // Zero bytes are skipped wherever they occur, so a gap does not end the list; bytes 1, 0, 5 give
  // [1, 5].
  std::vector<int> effects() const {
    std::vector<int> list;
    for (std::size_t i = kEffectListStart; i < config.size(); ++i) {
      if (config[i] != 0) list.push_back(config[i]);
    }
    return list;
  }
};

// Puts the separator only between items; an empty list gives an empty string.
std::string JoinEffects(const std::vector<int>& effects, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(effects[i]);
  }
  return text;
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Builds the inside of the effect_names array, comma-separated objects without brackets; PrintJson
// adds the brackets.
std::string EffectNamesJson(const KeyboardInfo& info) {
  std::string list;
  for (const lighting::EffectItem& item : info.named_effects) {
    if (!list.empty()) list += ", ";
    list += "{\"effect\": " + std::to_string(item.effect) +
            ", \"name\": " + JsonString(item.name.toStdString()) + "}";
  }
  return list;
}

// Today's fields first, in their order; later fields only add to them.
void PrintJson(const KeyboardInfo& info) {
  // Without a keyboard the object carries only present and cause, so a script must test present
  // before reading any other field.
  if (!info.present) {
    std::printf("{\"present\": false, \"cause\": %s}\n", JsonString(info.cause).c_str());
    return;
  }
  // "profile" is the 0-based index and "profile_number" the 1-based one; a stored 0 prints profile
  // 0 and profile_number 1. "effects" holds the raw numbers, and "effect_names" the items that
  // have names.
  std::printf(
      "{\"present\": true, \"profile\": %d, \"macro_capacity\": %u, \"effects\": [%s], "
      "\"config\": \"%s\", \"profile_number\": %d, \"effect_names\": [%s]}\n",
      info.profile(), info.macro_capacity(), JoinEffects(info.effects(), ", ").c_str(),
      Hex(info.config).c_str(), info.profile() + 1, EffectNamesJson(info).c_str());
}

// The text form shows the 1-based profile and only the named effects, not the raw effect numbers.
void PrintText(const KeyboardInfo& info) {
  if (!info.present) {
    std::printf("present: no\n");
    return;
  }
  std::string effects;
  for (const lighting::EffectItem& item : info.named_effects) {
    effects +=
        (effects.empty() ? "" : ", ") + std::to_string(item.effect) + " " + item.name.toStdString();
  }
  std::printf("present: yes\nprofile: %d\nmacro capacity: %u bytes\neffects: %s\nconfig: %s\n",
              info.profile() + 1, info.macro_capacity(), effects.c_str(), Hex(info.config).c_str());
}

}  // namespace

// Order: open the library, count devices, read the configuration block, then name the effects from
// the skin and the language setting. A library failure exits before anything is printed.
int RunInfo(const ParsedArgs& args) {
  const bool json = args.Has("--json");
  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);

  KeyboardInfo info;
  info.present = link->DeviceCount() > 0;
  if (!info.present) {
    // CheckSurroundings runs only here, once the device count shows no keyboard. The result is
    // printed and stdout flushed before the exit code is returned through FailNoKeyboard.
    info.cause = NoKeyboardCause(CheckSurroundings());
    json ? PrintJson(info) : PrintText(info);
    std::fflush(stdout);
    return FailNoKeyboard(info.cause);
  }
  const int result = link->commands().ReadConfigBlock(info.config);
  if (result != device::kOk) {
    return Fail(kExitFailed, std::string("cannot read the configuration block: ") +
                                 device::DescribeResult(result));
  }
  const platform::ProgramPaths& paths = platform::Paths();
  // Effect names come from the effect list in the configuration block, the main skin file and the
  // language setting.
  info.named_effects =
      lighting::ChooserItemsOf(lighting::EffectListOf(info.config), paths.main_skin_file,
                               text::LanguageSetting(paths.language_file));
  json ? PrintJson(info) : PrintText(info);
  // A failed flush turns success into kExitFailed.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

TARVIKCTL_COMMAND(
    {.name = "info",
     .order = 10,
     .usage =
         "  info [--json]          is a keyboard present; its profile, macro memory and effects\n",
     .help =
         "Whether a keyboard is present, its on-board profile (1 to 3), its macro memory and\n"
         "the lighting effects it offers, by number and name. Without a keyboard it prints the\n"
         "cause and exits 3; 'tarvikctl doctor' says more. --json prints one object (see\n"
         "tools/tarvikctl/JSON.md): \"profile\" there is the keyboard's index 0 to 2.\n"
         "\nexample: tarvikctl info --json\n",
     .syntax = {.options = {{"--json"}}},
     .run = RunInfo});

}  // namespace tarvik::ctl
