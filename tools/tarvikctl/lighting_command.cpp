// tarvikctl lighting ...: the keyboard's lighting through the program's own lighting
// operations, on the profile the keyboard has on board, with the user's data folder and the
// skin beside the program (effect names; numbers without it).
#include <QString>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "lighting/lighting_engine.h"
#include "open_link.h"
#include "platform/ini_document.h"
#include "platform/paths.h"
#include "profiles/device_profile.h"
#include "text/language_texts.h"

namespace tarvik::ctl {
namespace {

using lighting::Colour;
using lighting::LightingEngine;

std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<Colour> ColourArg(const std::string& text) {
  return lighting::ParseColour(QString::fromStdString(text));
}

std::optional<int> DirectionArg(const std::string& text) {
  for (const char* first : {"left", "up", "spread", "255"})
    if (text == first) return lighting::kDirectionFirst;
  for (const char* second : {"right", "down", "converge", "0"})
    if (text == second) return lighting::kDirectionSecond;
  return std::nullopt;
}

// Button index 0..105 or "fn": the control id of a paintable key.
std::optional<int> ButtonArg(const std::string& text) {
  if (text == "fn" || text == "Fn") return lighting::kFnControlId;
  const auto index = Number(text, 0, keys::kKeyButtonCount - 1);
  if (!index) return std::nullopt;
  return keys::kKeyButtons[static_cast<std::size_t>(*index)].control_id;
}

std::string Text(const QString& text) {
  return text.toStdString();
}

std::string ColourText(Colour c) {
  return Text(lighting::FormatColour(c));
}

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

int Finish(int result) {
  if (result == device::kOk) return kExitOk;
  if (result == lighting::kNotAllowed) return Fail(kExitFailed, "not possible now");
  if (result == lighting::kNoDefaultColours) {
    return Fail(kExitFailed,
                "the default user colours (user colour file 3) cannot be read; the user "
                "colours were not restored");
  }
  if (result == lighting::kFileNotSaved) {
    return Fail(kExitFailed, "the user colour file could not be written");
  }
  return Fail(kExitFailed, std::string("the keyboard did not take every write: ") +
                               device::DescribeResult(result));
}

void PrintUserModes(const LightingEngine& engine) {
  const platform::IniDocument file = platform::IniDocument::Load(
      lighting::UserColourFilePath(engine.files().data_folder, engine.current_profile()));
  const auto names = lighting::UserModeNamesOf(file);
  const lighting::UserEffectValues& user = engine.user_effect();
  std::printf("user mode: %d %s\n", user.mode,
              Text(names[static_cast<std::size_t>(user.mode)]).c_str());
  std::printf("user modes:");
  for (std::size_t n = 0; n < names.size(); ++n)
    std::printf("%s %zu=%s", n == 0 ? "" : ",", n, Text(names[n]).c_str());
  std::printf("\ntool: %d\nbase colour: %s\npaint colour: %s\n", user.settings.tool,
              ColourText(user.settings.base).c_str(), ColourText(user.settings.paint).c_str());
}

void PrintShow(LightingEngine& engine) {
  const lighting::WorkingValues& w = engine.working();
  std::printf("profile: %d\neffects:", engine.current_profile());
  QString current_name = QString::number(w.effect);
  for (const lighting::EffectItem& item : engine.chooser()) {
    std::printf(" %d=%s", item.effect, Text(item.name).c_str());
    if (item.effect == w.effect) current_name = item.name;
  }
  std::printf("\neffect: %d %s\n", w.effect, Text(current_name).c_str());
  std::printf("brightness: %d\nspeed: %d (stored %d)\n", w.brightness,
              lighting::kSliderMax - w.speed, w.speed);
  std::printf("direction: %d\ncolour: %s\nrandom: %s\n", w.direction, ColourText(w.colour).c_str(),
              OnOff(w.random_colour));
  std::printf("four-colour: %d\nreport-rate: %d\ntrigger: %d\n", w.four_colour, w.report_rate,
              w.trigger_mode);
  std::printf("second colour: %s random %s\nthird colour: %s random %s\n",
              ColourText(w.second_colour).c_str(), OnOff(w.second_random),
              ColourText(w.third_colour).c_str(), OnOff(w.third_random));
  std::printf("lighting mode: %s\n", OnOff(w.lighting_mode));
  if (lighting::Contains(engine.effect_list(), lighting::kUserEffect)) {
    engine.LoadCurrentUserMode();
    PrintUserModes(engine);
  }
}

// One subcommand, its arguments checked before the keyboard is touched; gives the exit code.
using Action = std::function<int(LightingEngine&)>;

// Sets the reason the arguments are refused; gives no action.
std::optional<Action> Refuse(std::string* problem, const std::string& arg,
                             const std::string& expected) {
  *problem = Quoted(arg) + " is not " + expected;
  return std::nullopt;
}

std::string Range(int low, int high) {
  return "a number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The syntax has already checked how many arguments the verb got.
std::optional<Action> ParseAction(const ParsedArgs& args, std::string* problem) {
  const std::string& verb = args.verb;
  const std::string& arg = args.Positional(0);

  if (verb == "show") {
    return [](LightingEngine& e) {
      PrintShow(e);
      return kExitOk;
    };
  }
  if (verb == "effect") {
    const auto effect = Number(arg, 1, 255);
    if (!effect) return Refuse(problem, arg, Range(1, 255));
    return [effect = *effect](LightingEngine& e) {
      const int index = e.ChooserIndexOfEffect(effect);
      if (index < 0) {
        return Fail(kExitFailed,
                    "effect " + std::to_string(effect) + " is not in the keyboard's effect list");
      }
      if (!lighting::UsesOf(effect).known) {
        return Fail(kExitFailed, "effect " + std::to_string(effect) + " cannot be selected");
      }
      return Finish(e.SelectEffect(index));
    };
  }
  const auto slider = [&](int (LightingEngine::*set)(int), int high) -> std::optional<Action> {
    const auto value = Number(arg, 0, high);
    if (!value) return Refuse(problem, arg, Range(0, high));
    return [set, value = *value](LightingEngine& e) { return Finish((e.*set)(value)); };
  };
  if (verb == "brightness") return slider(&LightingEngine::SetBrightness, lighting::kSliderMax);
  if (verb == "speed") return slider(&LightingEngine::SetSpeed, lighting::kSliderMax);
  if (verb == "four-colour") return slider(&LightingEngine::SetFourColour, lighting::kLastChoice);
  if (verb == "report-rate") return slider(&LightingEngine::SetReportRate, lighting::kLastChoice);
  if (verb == "direction") {
    const auto direction = DirectionArg(arg);
    if (!direction) {
      return Refuse(problem, arg, "left, right, up, down, spread, converge, 255 or 0");
    }
    return [d = *direction](LightingEngine& e) { return Finish(e.SetDirection(d)); };
  }
  if (verb == "colour") {
    const auto colour = ColourArg(arg);
    if (!colour) return Refuse(problem, arg, "a colour R,G,B");
    return [c = *colour](LightingEngine& e) { return Finish(e.SetEffectColour(c)); };
  }
  if (verb == "random") {
    if (arg != "on" && arg != "off") return Refuse(problem, arg, "on or off");
    return [on = arg == "on"](LightingEngine& e) {
      return e.working().random_colour == on ? kExitOk : Finish(e.ToggleRandomColour());
    };
  }
  if (verb == "defaults") {
    return [](LightingEngine& e) { return Finish(e.RestoreLightingDefaults()); };
  }
  if (verb == "usermode" && args.positionals.empty()) {
    return [](LightingEngine& e) {
      e.LoadCurrentUserMode();
      PrintUserModes(e);
      return kExitOk;
    };
  }
  if (verb == "usermode") {
    const auto mode = Number(arg, 0, lighting::kUserModes - 1);
    if (!mode) return Refuse(problem, arg, Range(0, lighting::kUserModes - 1));
    return [m = *mode](LightingEngine& e) { return Finish(e.SelectUserMode(m)); };
  }
  if (verb == "paint") {
    const auto control = ButtonArg(arg);
    if (!control) {
      return Refuse(problem, arg,
                    "fn or " + Range(0, keys::kKeyButtonCount - 1) + " (a key button)");
    }
    const auto colour = ColourArg(args.Positional(1));
    if (!colour) return Refuse(problem, args.Positional(1), "a colour R,G,B");
    return [id = *control, c = *colour](LightingEngine& e) {
      if (e.working().effect != lighting::kUserEffect) {
        return Fail(kExitFailed, "keys are painted in the user effect only (lighting effect 20)");
      }
      // As a person would: choose the paint colour and the paint tool, then click the key.
      e.LoadCurrentUserMode();
      int result = e.SetPaintColour(c);
      if (result == device::kOk && e.user_effect().settings.tool != 0) result = e.SetTool(0);
      if (result != device::kOk) return Finish(result);
      return Finish(e.PaintKey(id));
    };
  }
  if (verb == "base") {
    const auto colour = ColourArg(arg);
    if (!colour) return Refuse(problem, arg, "a colour R,G,B");
    return [c = *colour](LightingEngine& e) {
      e.LoadCurrentUserMode();
      return Finish(e.SetBaseColour(c));
    };
  }
  if (verb == "tool") {
    const auto tool = Number(arg, 0, 1);
    if (!tool) return Refuse(problem, arg, "0 or 1");
    return [t = *tool](LightingEngine& e) {
      e.LoadCurrentUserMode();
      return Finish(e.SetTool(t));
    };
  }
  if (verb == "rename") {
    if (arg.find_first_of("\r\n") != std::string::npos) {
      *problem = "NAME must be one line";
      return std::nullopt;
    }
    return [name = QString::fromStdString(arg)](LightingEngine& e) {
      e.LoadCurrentUserMode();
      return Finish(e.RenameUserMode(name));
    };
  }
  if (verb == "send-colours") {
    return [](LightingEngine& e) { return Finish(e.SendUserColourMap()); };
  }
  *problem = "unknown command " + Quoted(verb);
  return std::nullopt;
}

int RunLighting(const ParsedArgs& args) {
  std::string problem;
  const std::optional<Action> action = ParseAction(args, &problem);
  if (!action) return FailUsage(args.path, problem);

  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  if (link->DeviceCount() <= 0) return Fail(kExitFailed, "no keyboard attached");

  std::atomic<int> cache{-1};
  profiles::DeviceProfile device_profile(link->commands(), cache);
  const int profile = device_profile.GetDeviceProfile();
  if (profile < 0) return Fail(kExitFailed, "cannot read the keyboard's profile");
  if (profile >= lighting::kProfiles) {
    return Fail(kExitFailed, "the keyboard reports profile " + std::to_string(profile));
  }

  const platform::ProgramPaths& paths = platform::Paths();
  if (args.verb != "show") {
    // What the program does when it starts: the user colour files exist before they are used.
    const QString template_file = lighting::TemplateFilePath(paths.default_colour_prefix);
    lighting::RegisterUserColourSeeder(template_file);
    if (!platform::EnsureDataFolder(paths.data_folder) ||
        !lighting::CreateUserColourFiles(paths.data_folder, template_file)) {
      std::fprintf(stderr,
                   "tarvikctl: warning: the user colour files in %s could not all be "
                   "made; missing ones read as defaults\n",
                   qPrintable(paths.data_folder));
    }
  }
  const int language = text::LanguageSetting(paths.language_file);

  lighting::LightingPanelView quiet;
  LightingEngine engine(link->commands(), {paths.data_folder, paths.main_skin_file, language},
                        quiet);
  engine.SetCurrentProfile(profile);
  if (const int read = engine.ReadLightingState(); read != device::kOk) {
    return Fail(kExitFailed, std::string("cannot read the keyboard's lighting: ") +
                                 device::DescribeResult(read));
  }
  return (*action)(engine);
}

}  // namespace

const Syntax kLightingSyntax{
    .verbs = {
        {"show", {}, "the lighting settings of the keyboard's current profile"},
        {"effect", {.positionals = {"N"}}, "select effect N of the keyboard's effect list"},
        {"brightness", {.positionals = {"P"}}, "set the brightness, 0 to 4"},
        {"speed", {.positionals = {"P"}}, "set the effect's speed, 0 to 4"},
        {"direction",
         {.positionals = {"D"}},
         "set the effect's direction: left, right, up, down, spread or converge"},
        {"colour", {.positionals = {"R,G,B"}}, "set the effect's colour"},
        {"random", {.positionals = {"on|off"}}, "random colours on or off"},
        {"four-colour", {.positionals = {"K"}}, "choose the four-colour setting, 0 to 3"},
        {"report-rate", {.positionals = {"K"}}, "choose the report rate, 0 to 3"},
        {"defaults", {}, "restore the lighting defaults and the user colours"},
        {"usermode",
         {.positionals = {"N"}, .optional_positionals = 1},
         "show the user modes, or select user mode N (0 to 9)"},
        {"paint",
         {.positionals = {"BUTTON", "R,G,B"}},
         "paint a key (button 0 to 105, or fn) in the user effect"},
        {"base", {.positionals = {"R,G,B"}}, "set the user effect's base colour"},
        {"tool", {.positionals = {"T"}}, "choose the user effect's tool, 0 or 1"},
        {"rename", {.positionals = {"NAME"}}, "rename the current user mode"},
        {"send-colours", {}, "send the user colour map to the keyboard"},
    }};

TARVIKCTL_COMMAND(
    {.name = "lighting",
     .order = 30,
     .usage = "  lighting show|effect N|brightness P|speed P|direction D|colour R,G,B|\n"
              "           random on|off|four-colour K|report-rate K|defaults|usermode [N]|\n"
              "           paint BUTTON R,G,B|base R,G,B|tool T|rename NAME|send-colours\n"
              "                         the keyboard's lighting on its current profile\n",
     .syntax = kLightingSyntax,
     .run = RunLighting});

}  // namespace tarvik::ctl
