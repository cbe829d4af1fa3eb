// tarvikctl preview EFFECT: runs the lighting effect preview without the program's window and
// prints each tick's key picture tints, or draws the ticks into a PNG.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_output.h"
#include "commands.h"
#include "device/device_result.h"
#include "lighting/effect_list.h"
#include "lighting/preview/effect_preview.h"
#include "lighting/preview/preview_random.h"
#include "open_link.h"
#include "preview_png.h"

namespace tarvik::ctl {
namespace {

namespace pv = lighting::preview;

constexpr int kDefaultTicks = 10;
// Upper bound for --ticks; the help text repeats this number.
constexpr int kMaxTicks = 100000;

// Accepts only a whole decimal number within [low, high]. std::from_chars rejects leading spaces
// and '+', and ptr == end rejects trailing text. So "12x" fails, and "-3" fails the range when low
// is 0.
bool ParseInt(const std::string& text, long long low, long long high, long long* value) {
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && ptr == end && !text.empty() && *value >= low && *value <= high;
}

// Splits at the first two commas, and the third part runs to the end. "255,128,0" gives 255, 128
// and 0; "1,2" fails for lack of a second comma; "1,2,3,4" fails because "3,4" is not a number.
bool ParseColour(const std::string& text, pv::Colour* colour) {
  long long parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return false;
    if (!ParseInt(text.substr(start, comma - start), 0, 255, &parts[i])) return false;
    start = comma + 1;
  }
  *colour = pv::MakeColour(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]),
                           static_cast<uint8_t>(parts[2]));
  return true;
}

// The direction byte: a number, or the name of the first (255) or second (0) picture.
bool ParseDirection(const std::string& text, uint8_t* direction) {
  // The names are accepted whatever the effect's own direction pictures are.
  if (text == "left" || text == "up" || text == "spread") {
    *direction = 255;
    return true;
  }
  if (text == "right" || text == "down" || text == "converge") {
    *direction = 0;
    return true;
  }
  long long value = 0;
  // Any other direction is taken as a raw byte.
  if (!ParseInt(text, 0, 255, &value)) return false;
  *direction = static_cast<uint8_t>(value);
  return true;
}

// The clock that --seed fixes.
long long g_fixed_seconds = 0;
// Passed in RunPreview in place of WallClockSeconds when --seed is given. It returns the value
// ParseOptions stored in g_fixed_seconds.
int64_t FixedSeconds() {
  return g_fixed_seconds;
}

// The fields start from their defaults, and only the options actually given overwrite them.
struct Options {
  pv::PreviewInput input;
  long long ticks = kDefaultTicks;
  bool seeded = false;
  bool all = false;
  std::string png;
};

// Returns an empty string when the arguments are good, else the reason.
std::string ParseOptions(const ParsedArgs& args, Options* options) {
  long long effect = 0;
  // EFFECT is always validated, before any option is looked at.
  if (!ParseInt(args.Positional(0), 0, 255, &effect)) {
    return "EFFECT must be a number from 0 to 255";
  }
  options->input.effect = static_cast<int>(effect);
  options->input.random_colour = args.Has("--random");
  options->all = args.Has("--all");
  // When --ticks is absent, ticks keeps kDefaultTicks.
  if (const std::string* ticks = args.Value("--ticks")) {
    if (!ParseInt(*ticks, 1, kMaxTicks, &options->ticks)) {
      return "--ticks must be a number from 1 to " + std::to_string(kMaxTicks);
    }
  }
  if (const std::string* direction = args.Value("--direction")) {
    if (!ParseDirection(*direction, &options->input.direction)) {
      return "--direction must be 0 to 255, left, right, up, down, spread or converge";
    }
  }
  if (const std::string* colour = args.Value("--colour")) {
    if (!ParseColour(*colour, &options->input.colour)) {
      return "--colour must be R,G,B with each from 0 to 255";
    }
  }
  if (const std::string* seed = args.Value("--seed")) {
    // Writes straight into g_fixed_seconds, which is why the seed needs no field in Options.
    if (!ParseInt(*seed, 0, 1LL << 62, &g_fixed_seconds)) return "--seed must be a number";
    options->seeded = true;
  }
  if (const std::string* png = args.Value("--png")) {
    if (png->empty()) return "--png needs a file name";
    options->png = *png;
    // This check depends on --ticks having been read above; checking earlier would compare the
    // default instead of the requested count.
    if (options->ticks > kMaxPngTicks) {
      return "--png holds at most " + std::to_string(kMaxPngTicks) + " ticks";
    }
  }
  return {};
}

// Pictures in ascending control id order.
std::vector<int> PicturesById() {
  // Picture indexes sorted by their control ids, so the output follows ids rather than the order
  // of the picture table. Ids {30, 10, 20} give {1, 2, 0}.
  std::vector<int> order(pv::kPictureCount);
  for (int i = 0; i < pv::kPictureCount; ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [](int a, int b) { return pv::PictureControlIds()[a] < pv::PictureControlIds()[b]; });
  return order;
}

// What a key picture shows after a tick. Unknown until a tick sets or removes its tint: the
// preview starts from whatever the window showed before.
struct Look {
  // False until a tick sets or removes the tint. Because of this, a tick's first kRemove always
  // counts as a change.
  bool known = false;
  bool tinted = false;
  pv::Colour colour = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

// Prints one tick: with `all` every picture (untouched ones as "same"), otherwise only the
// pictures whose look differs from the tick before.
void PrintTick(long long tick, const pv::PreviewFrame& frame, const std::vector<int>& order,
               bool all, std::array<Look, pv::kPictureCount>* looks) {
  for (int i : order) {
    const pv::PictureTint& tint = frame[i];
    const int id = pv::PictureControlIds()[i];
    Look look = (*looks)[i];
    // kLeave leaves the look as it was before this tick.
    if (tint.action == pv::TintAction::kSet) look = {true, true, tint.colour};
    if (tint.action == pv::TintAction::kRemove) look = {true, false, 0};
    const bool changed = look != (*looks)[i];
    (*looks)[i] = look;
    // Without --all, a kSet repeating the same colour is skipped, and so is any kLeave.
    if (!all && !changed) continue;
    switch (tint.action) {
      case pv::TintAction::kSet:
        std::printf("%lld %d %02x%02x%02x\n", tick, id, pv::RedOf(tint.colour),
                    pv::GreenOf(tint.colour), pv::BlueOf(tint.colour));
        break;
      case pv::TintAction::kRemove:
        std::printf("%lld %d none\n", tick, id);
        break;
      // Reached only with --all, since kLeave never changes the look.
      case pv::TintAction::kLeave:
        std::printf("%lld %d same\n", tick, id);
        break;
    }
  }
}

// Entries equal to 0 are left out, and the rest are joined with single spaces: {4, 0, 7} gives "4
// 7".
std::string JoinEffects(const lighting::EffectList& list) {
  std::string text;
  for (const uint8_t effect : list) {
    if (effect == 0) continue;
    text += (text.empty() ? "" : " ") + std::to_string(effect);
  }
  return text;
}

// The preview is the program's own approximation and runs with or without a keyboard; the
// keyboard only tells whether it offers the effect at all. One line on standard error when it
// does not, or when that could not be checked; the exit code stays the preview's.
void CheckEffectOnKeyboard(int effect) {
  const std::string unchecked =
      "tarvikctl: note: effect " + std::to_string(effect) + " not checked against the keyboard: ";
  std::string error;
  // Opening the link also honours --verbose and QUELLIN_TRACE, so tracing can appear on standard
  // error here too.
  auto link = OpenLink(&error);
  if (!link) {
    std::fprintf(stderr, "%s%s\n", unchecked.c_str(), error.c_str());
    return;
  }
  // A nonpositive count is reported as no keyboard found.
  if (link->DeviceCount() <= 0) {
    std::fprintf(stderr, "%sno keyboard found\n", unchecked.c_str());
    return;
  }
  // Value-initialised, so any fields the read does not fill are zero.
  profiles::ConfigBlock config{};
  if (const int result = link->commands().ReadConfigBlock(config); result != device::kOk) {
    std::fprintf(stderr, "%scannot read its effect list: %s\n", unchecked.c_str(),
                 device::DescribeResult(result));
    return;
  }
  const lighting::EffectList list = lighting::EffectListOf(config);
  if (!lighting::Contains(list, effect)) {
    std::fprintf(stderr,
                 "tarvikctl: warning: the keyboard does not offer effect %d (it offers %s)\n",
                 effect, JoinEffects(list).c_str());
  }
}

int RunPreview(const ParsedArgs& args) {
  Options options;
  const std::string problem = ParseOptions(args, &options);
  if (!problem.empty()) return FailUsage(args.path, problem);

  // Runs before the preview and only writes to standard error. It cannot change the exit code or
  // the printed ticks.
  CheckEffectOnKeyboard(options.input.effect);
  // With --seed, the random source reads the fixed seconds instead of the wall clock.
  pv::ClockRandom random(options.seeded ? &FixedSeconds : &pv::ClockRandom::WallClockSeconds);
  pv::EffectPreview preview(random);
  if (options.png.empty()) {
    const std::vector<int> order = PicturesById();
    // Every look starts unknown, so the first tick that sets or removes a tint always prints that
    // picture.
    std::array<Look, pv::kPictureCount> looks{};
    for (long long tick = 1; tick <= options.ticks; ++tick) {
      PrintTick(tick, preview.Tick(options.input), order, options.all, &looks);
    }
    // A failed flush makes the command fail even though every tick was computed.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  std::vector<pv::PreviewFrame> frames;
  // ticks is at most kMaxPngTicks here, because ParseOptions rejected anything larger.
  frames.reserve(static_cast<std::size_t>(options.ticks));
  for (long long tick = 1; tick <= options.ticks; ++tick) {
    frames.push_back(preview.Tick(options.input));
  }
  if (!WritePreviewPng(frames, options.png)) {
    return Fail(kExitFailed, "cannot write " + options.png);
  }
  return kExitOk;
}

}  // namespace

// The help text repeats the limits enforced in ParseOptions (kMaxTicks and kMaxPngTicks); the text
// must change along with them. The syntax table tells Parse which options take a value.
TARVIKCTL_COMMAND(
    {.name = "preview",
     .order = 35,
     .usage = "  preview EFFECT [--ticks N] [--all] [--random] [--direction D] [--colour R,G,B]\n"
              "          [--seed S] [--png FILE]   run the lighting effect preview\n",
     .help =
         "Runs the program's own preview of lighting effect EFFECT (0 to 255) for N ticks of\n"
         "50 ms (default 10, at most 100000), without a window. It needs no keyboard; when one\n"
         "is found and does not offer EFFECT, a warning says so on standard error, and when\n"
         "none can be asked a note says the effect was not checked. Neither changes the exit\n"
         "code.\n"
         "\n"
         "Prints one line per key picture that changed in a tick, in control id order:\n"
         "\"TICK ID RRGGBB\" (tinted, hex) or \"TICK ID none\" (untinted). --all prints every\n"
         "key picture in every tick, those left as they were as \"TICK ID same\".\n"
         "\n"
         "  --direction D   0 to 255, or left|up|spread (255), right|down|converge (0)\n"
         "  --colour R,G,B  the effect colour, each 0 to 255\n"
         "  --random        random colours\n"
         "  --seed S        fixes the time in seconds that seeds random effects\n"
         "  --png FILE      draws the ticks instead (at most 500), five keyboards to a row,\n"
         "                  each labelled with its tick number\n"
         "\nexample: tarvikctl preview 4 --ticks 20 --direction right --png strip.png\n",
     .syntax = {.options = {{"--ticks", "N"},
                            {"--all"},
                            {"--random"},
                            {"--direction", "D"},
                            {"--colour", "R,G,B"},
                            {"--seed", "S"},
                            {"--png", "FILE"}},
                .positionals = {"EFFECT"}},
     .run = RunPreview});

}  // namespace tarvik::ctl
