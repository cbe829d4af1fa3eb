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
#include "json_output.h"
#include "key_argument.h"
#include "lighting/lighting_engine.h"
#include "lighting_show.h"
#include "open_link.h"
#include "platform/ini_document.h"
#include "platform/paths.h"
#include "profiles/device_profile.h"
#include "text/language_texts.h"

namespace tarvik::ctl {
namespace {

using lighting::Colour;
using lighting::LightingEngine;

// Parses the whole text as a decimal int within [low, high]. Leftover characters, a "+" or blank,
// or a value out of range give nullopt; with high 4, both "3x" and "5" fail.
std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

constexpr char kColourForms[] = "a colour: R,G,B (0 to 255 each), #rrggbb or rrggbb";

std::optional<Colour> ColourArg(const std::string& text) {
  return lighting::ParseColourArgument(QString::fromStdString(text));
}

// Only exact lower-case words are accepted, and each set of three words maps to one direction
// value. "255" and "0" are also accepted as those two values directly.
std::optional<int> DirectionArg(const std::string& text) {
  for (const char* first : {"left", "up", "spread", "255"})
    if (text == first) return lighting::kDirectionFirst;
  for (const char* second : {"right", "down", "converge", "0"})
    if (text == second) return lighting::kDirectionSecond;
  return std::nullopt;
}

// A choice 0..3 or its rate in Hz.
std::optional<int> ReportRateArg(const std::string& text) {
  // A trailing "hz" or "Hz" is stripped only when something comes before it. "1000Hz" becomes
  // "1000"; "hz" alone is kept and then fails to parse.
  std::string digits = text;
  if (digits.size() > 2 && (digits.ends_with("hz") || digits.ends_with("Hz"))) {
    digits.resize(digits.size() - 2);
  }
  // The upper bound is the last entry of kReportRatesHz.
  const auto value = Number(digits, 0, lighting::kReportRatesHz.back());
  if (!value) return std::nullopt;
  // A bare number up to kLastChoice is taken as a choice index. With a Hz suffix the number must
  // be a listed rate, so "1" selects choice 1 while "1hz" is refused.
  if (*value <= lighting::kLastChoice && digits == text) return value;
  // Otherwise the value must equal a listed rate exactly, and the position at which it stands
  // becomes the choice.
  for (std::size_t choice = 0; choice < lighting::kReportRatesHz.size(); ++choice) {
    if (lighting::kReportRatesHz[choice] == *value) return static_cast<int>(choice);
  }
  return std::nullopt;
}

std::string Text(const QString& text) {
  return text.toStdString();
}

std::string ColourText(Colour c) {
  return Text(lighting::FormatColour(c));
}

// Maps an engine result to an exit code. The named lighting failures get their own messages, and
// any other non-OK result gets the device's description of it.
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

// Finish, then on success the line that says what changed on which profile.
int Changed(const LightingEngine& engine, int result, const std::string& what) {
  const int code = Finish(result);
  if (code == kExitOk) {
    // current_profile is 0-based, so profile index 2 is reported as "profile 3".
    SayChanged("profile " + std::to_string(engine.current_profile() + 1) + ": " + what);
  }
  return code;
}

// The chooser's names joined with commas, used in refusal messages so the user sees what can be
// typed.
std::string EffectNames(const LightingEngine& engine) {
  std::string names;
  for (const lighting::EffectItem& item : engine.chooser()) {
    names += (names.empty() ? "" : ", ") + Text(item.name);
  }
  return names;
}

// Resolves typed text against the chooser. An ambiguous or unknown name is a usage error that
// lists every name. A number from 1 to 255 that is missing from the list is a plain failure,
// because it is well formed but the keyboard does not offer it.
int SelectEffectNamed(LightingEngine& e, const std::string& typed, const std::string& path) {
  const lighting::EffectMatch match =
      lighting::FindEffect(e.chooser(), QString::fromStdString(typed));
  if (match.ambiguous) {
    return FailUsage(path, Quoted(typed) + " fits several effects; give more of the name (" +
                               EffectNames(e) + ")");
  }
  if (match.index < 0) {
    if (Number(typed, 1, 255)) {
      return Fail(kExitFailed, "effect " + typed + " is not in the keyboard's effect list");
    }
    return FailUsage(
        path, Quoted(typed) + " is not an effect of this keyboard; it offers " + EffectNames(e));
  }
  // match.index indexes chooser(), the same index SelectEffect takes.
  const lighting::EffectItem& item = e.chooser()[static_cast<std::size_t>(match.index)];
  // An effect whose uses are not known is refused before anything is sent to the keyboard.
  if (!lighting::UsesOf(item.effect).known) {
    return Fail(kExitFailed, "effect " + std::to_string(item.effect) + " cannot be selected");
  }
  return Changed(e, e.SelectEffect(match.index),
                 "effect " + std::to_string(item.effect) + " " + Text(item.name));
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

  // Each branch checks its arguments here and captures by value what its action needs, so a bad
  // argument is refused before the library is opened or the keyboard is touched.
  if (verb == "show") {
    // show writes nothing to the keyboard. The JSON form returns PrintJson's flush result; the
    // text form always exits ok.
    return [json = args.Has("--json")](LightingEngine& e) {
      if (json) return PrintJson(LightingJson(e));
      PrintLightingText(e);
      return kExitOk;
    };
  }
  if (verb == "effect") {
    if (arg.empty()) return Refuse(problem, arg, "an effect's number or name");
    return [arg, path = args.path](LightingEngine& e) { return SelectEffectNamed(e, arg, path); };
  }
  // Shared by the three numeric setters: it checks 0..high, then calls the given member through
  // the pointer and reports "<name> <value>". It captures problem and arg by reference, so it must
  // only be called while ParseAction runs; the action it returns holds copies.
  const auto slider = [&](int (LightingEngine::*set)(int), int high,
                          const char* name) -> std::optional<Action> {
    const auto value = Number(arg, 0, high);
    if (!value) return Refuse(problem, arg, Range(0, high));
    return [set, value = *value, name](LightingEngine& e) {
      return Changed(e, (e.*set)(value), std::string(name) + " " + std::to_string(value));
    };
  };
  if (verb == "brightness") {
    return slider(&LightingEngine::SetBrightness, lighting::kSliderMax, "brightness");
  }
  if (verb == "speed") return slider(&LightingEngine::SetSpeed, lighting::kSliderMax, "speed");
  if (verb == "four-colour") {
    // four-colour takes kLastChoice as its upper bound, the same bound as a report-rate choice.
    return slider(&LightingEngine::SetFourColour, lighting::kLastChoice, "four-colour");
  }
  if (verb == "report-rate") {
    const auto choice = ReportRateArg(arg);
    if (!choice) return Refuse(problem, arg, "125, 250, 500 or 1000 (Hz), or a choice 0 to 3");
    return [c = *choice](LightingEngine& e) {
      return Changed(e, e.SetReportRate(c), "report rate " + ReportRateText(c));
    };
  }
  if (verb == "direction") {
    const auto direction = DirectionArg(arg);
    if (!direction) {
      return Refuse(problem, arg, "left, right, up, down, spread, converge, 255 or 0");
    }
    return [d = *direction](LightingEngine& e) {
      // The direction's name is looked up for the working effect, since the word shown depends on
      // which pair that effect uses.
      return Changed(e, e.SetDirection(d), "direction " + DirectionName(e.working().effect, d));
    };
  }
  if (verb == "colour") {
    const auto colour = ColourArg(arg);
    if (!colour) return Refuse(problem, arg, kColourForms);
    return [c = *colour](LightingEngine& e) {
      return Changed(e, e.SetEffectColour(c), "colour " + ColourText(c));
    };
  }
  if (verb == "random") {
    if (arg != "on" && arg != "off") return Refuse(problem, arg, "on or off");
    return [on = arg == "on"](LightingEngine& e) {
      const std::string what = std::string("random colours ") + (on ? "on" : "off");
      // When the setting already matches, nothing is sent and the line says "already". Sending a
      // toggle here would flip the setting away from what was asked.
      if (e.working().random_colour == on) {
        SayChanged("profile " + std::to_string(e.current_profile() + 1) + ": " + what + " already");
        return kExitOk;
      }
      return Changed(e, e.ToggleRandomColour(), what);
    };
  }
  if (verb == "defaults") {
    return [](LightingEngine& e) {
      // Whether the effect list holds the user effect is checked before the restore; it only
      // changes the wording of the line.
      const bool user = lighting::Contains(e.effect_list(), lighting::kUserEffect);
      return Changed(e, e.RestoreLightingDefaults(),
                     std::string("lighting defaults restored (effect ") + EffectName(e, 1) +
                         ", brightness, speed, direction, colours" +
                         (user ? ", and the user colours)" : ")"));
    };
  }
  // Both forms share the verb, so the form without N is matched first; it loads the current user
  // mode, then lists the modes.
  if (verb == "usermode" && args.positionals.empty()) {
    return [](LightingEngine& e) {
      e.LoadCurrentUserMode();
      PrintUserModes(e);
      return kExitOk;
    };
  }
  if (verb == "usermode") {
    // User modes run from 0 to kUserModes-1.
    const auto mode = Number(arg, 0, lighting::kUserModes - 1);
    if (!mode) return Refuse(problem, arg, Range(0, lighting::kUserModes - 1));
    return [m = *mode](LightingEngine& e) {
      return Changed(e, e.SelectUserMode(m), "user mode " + std::to_string(m));
    };
  }
  if (verb == "paint") {
    const auto control = PaintableKeyControl(arg);
    if (!control) return Refuse(problem, arg, kKeyForms);
    const auto colour = ColourArg(args.Positional(1));
    if (!colour) return Refuse(problem, args.Positional(1), kColourForms);
    return [id = *control, c = *colour, arg](LightingEngine& e) {
      // Painting is refused outside the user effect; the effect is not switched automatically.
      if (e.working().effect != lighting::kUserEffect) {
        return Fail(kExitFailed, "keys are painted in the user effect only (lighting effect " +
                                     EffectName(e, lighting::kUserEffect) + ")");
      }
      // As a person would: choose the paint colour and the paint tool, then click the key.
      e.LoadCurrentUserMode();
      int result = e.SetPaintColour(c);
      // Tool 0 is set only when another tool is active, so no extra write is made when it is
      // already chosen. Any failed step stops before the key is painted.
      if (result == device::kOk && e.user_effect().settings.tool != 0) result = e.SetTool(0);
      if (result != device::kOk) return Finish(result);
      return Changed(e, e.PaintKey(id), "painted " + arg + " " + ColourText(c));
    };
  }
  if (verb == "base") {
    const auto colour = ColourArg(arg);
    if (!colour) return Refuse(problem, arg, kColourForms);
    return [c = *colour](LightingEngine& e) {
      // The current user mode is loaded first so that the change applies to that mode's data.
      e.LoadCurrentUserMode();
      return Changed(e, e.SetBaseColour(c), "base colour " + ColourText(c));
    };
  }
  if (verb == "tool") {
    const auto tool = Number(arg, 0, 1);
    if (!tool) return Refuse(problem, arg, "0 or 1");
    return [t = *tool](LightingEngine& e) {
      e.LoadCurrentUserMode();
      return Changed(e, e.SetTool(t), "tool " + std::to_string(t));
    };
  }
  if (verb == "rename") {
    // Only line breaks are refused here; an empty name is passed on to the engine.
    if (arg.find_first_of("\r\n") != std::string::npos) {
      *problem = "NAME must be one line";
      return std::nullopt;
    }
    return [arg](LightingEngine& e) {
      e.LoadCurrentUserMode();
      // The mode is read after loading, so the line names the mode that was actually renamed.
      const int mode = e.user_effect().mode;
      return Changed(e, e.RenameUserMode(QString::fromStdString(arg)),
                     "user mode " + std::to_string(mode) + " renamed " + Quoted(arg));
    };
  }
  if (verb == "send-colours") {
    return
        [](LightingEngine& e) { return Changed(e, e.SendUserColourMap(), "user colour map sent"); };
  }
  *problem = "unknown command " + Quoted(verb);
  return std::nullopt;
}

// Order: parse the arguments, open the library, require a keyboard, read its on-board profile,
// prepare the user colour files for changing verbs, build the engine on that profile, read its
// lighting state, then run the action. Any failure before the action exits without changing the
// keyboard.
int RunLighting(const ParsedArgs& args) {
  std::string problem;
  const std::optional<Action> action = ParseAction(args, &problem);
  if (!action) return FailUsage(args.path, problem);

  std::string error;
  auto link = OpenLink(&error);
  if (!link) return Fail(kExitFailed, error);
  if (link->DeviceCount() <= 0) return Fail(kExitFailed, "no keyboard attached");

  // The cache is local to this run and handed to DeviceProfile together with the command channel.
  std::atomic<int> cache{-1};
  profiles::DeviceProfile device_profile(link->commands(), cache);
  const int profile = device_profile.GetDeviceProfile();
  // A negative value means the read failed. Values at or above kProfiles are refused, so the
  // engine is only given an index from 0 to kProfiles-1.
  if (profile < 0) return Fail(kExitFailed, "cannot read the keyboard's profile");
  if (profile >= lighting::kProfiles) {
    return Fail(kExitFailed, "the keyboard reports profile " + std::to_string(profile));
  }

  const platform::ProgramPaths& paths = platform::Paths();
  // show only reads, so no files are created for it. For other verbs, failing to create the files
  // is only a warning, not an exit.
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

  // quiet is declared before engine, so it outlives the engine that is given it.
  lighting::LightingPanelView quiet;
  LightingEngine engine(link->commands(), {paths.data_folder, paths.main_skin_file, language},
                        quiet);
  // The profile must be set before ReadLightingState so that the state read is the on-board
  // profile's.
  engine.SetCurrentProfile(profile);
  if (const int read = engine.ReadLightingState(); read != device::kOk) {
    return Fail(kExitFailed, std::string("cannot read the keyboard's lighting: ") +
                                 device::DescribeResult(read));
  }
  return (*action)(engine);
}

}  // namespace

// The lighting verbs' syntax and help. Each entry gives the verb, its arguments, a description and
// an example, and some add a second spelling such as "color" or "four-color".
const Syntax kLightingSyntax{
    .verbs = {
        {"show",
         {.options = {{"--json"}}},
         "the lighting settings of the keyboard's current profile, with names",
         "--json"},
        {"effect",
         {.positionals = {"EFFECT"}},
         "select an effect of the keyboard's effect list by its name (any case; the start of\n"
         "the name is enough when it fits one effect) or its number; 'lighting show' lists them",
         "rainbow"},
        {"brightness", {.positionals = {"P"}}, "set the brightness, 0 to 4", "3"},
        {"speed", {.positionals = {"P"}}, "set the effect's speed, 0 (slow) to 4 (fast)", "2"},
        {"direction",
         {.positionals = {"D"}},
         "set the effect's direction: left, right, up, down, spread or converge (the effect\n"
         "shows one pair of them), or 255 (left, up, spread) and 0 (right, down, converge)",
         "left"},
        {"colour",
         {.positionals = {"COLOUR"}},
         "set the effect's colour: R,G,B (0 to 255 each), #rrggbb or rrggbb",
         "#ff8000",
         "color"},
        {"random", {.positionals = {"on|off"}}, "random colours on or off", "on"},
        {"four-colour",
         {.positionals = {"K"}},
         "choose the four-colour setting, 0 to 3",
         "1",
         "four-color"},
        {"report-rate",
         {.positionals = {"RATE"}},
         "set how often the keyboard reports: 125, 250, 500 or 1000 (Hz), or the choice 0 to 3",
         "1000"},
        {"defaults", {}, "restore the lighting defaults and the user colours"},
        {"usermode",
         {.positionals = {"N"}, .optional_positionals = 1},
         "show the user modes, or select user mode N (0 to 9)",
         "3"},
        {"paint",
         {.positionals = {"KEY", "COLOUR"}},
         "paint a key in the user effect. KEY is its name as the window shows it (A, F12, Num7,\n"
         "Right Shift; any case, blanks optional), its skin key (KEY_01E), its button number\n"
         "0 to 105, or fn; COLOUR as for 'lighting colour'",
         "Num7 #00ff00"},
        {"base",
         {.positionals = {"COLOUR"}},
         "set the user effect's base colour, as for 'lighting colour'",
         "20,20,20"},
        {"tool", {.positionals = {"T"}}, "choose the user effect's tool, 0 or 1", "0"},
        {"rename", {.positionals = {"NAME"}}, "rename the current user mode", "Sunset"},
        {"send-colours", {}, "send the user colour map to the keyboard", "", "send-colors"},
    }};

// Registers the lighting command with kLightingSyntax, so verb names and argument counts are
// checked against it before RunLighting runs.
TARVIKCTL_COMMAND(
    {.name = "lighting",
     .order = 30,
     .usage = "  lighting show|effect EFFECT|brightness P|speed P|direction D|colour COLOUR|\n"
              "           random on|off|four-colour K|report-rate RATE|defaults|usermode [N]|\n"
              "           paint KEY COLOUR|base COLOUR|tool T|rename NAME|send-colours\n"
              "                         the keyboard's lighting on its current profile\n",
     .help = "The lighting of the profile the keyboard has on board (see 'tarvikctl profile').\n"
             "Every change prints one line saying what it changed; -q silences it.\n"
             "\n"
             "examples:\n"
             "  tarvikctl lighting show\n"
             "  tarvikctl lighting effect rainbow\n"
             "  tarvikctl lighting color #ff8000\n"
             "  tarvikctl lighting report-rate 1000\n"
             "  tarvikctl lighting effect custom && tarvikctl lighting paint F12 255,0,0\n",
     .syntax = kLightingSyntax,
     .run = RunLighting});

}  // namespace tarvik::ctl
