// tarvikctl preview EFFECT: runs the lighting effect preview without the program's window and
// prints each tick's key picture tints, or draws the ticks into a PNG.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_output.h"
#include "commands.h"
#include "lighting/preview/effect_preview.h"
#include "lighting/preview/preview_random.h"
#include "preview_png.h"

namespace tarvik::ctl {
namespace {

namespace pv = lighting::preview;

constexpr int kDefaultTicks = 10;
constexpr int kMaxTicks = 100000;

bool ParseInt(const std::string& text, long long low, long long high, long long* value) {
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && ptr == end && !text.empty() && *value >= low && *value <= high;
}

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
  if (text == "left" || text == "up" || text == "spread") {
    *direction = 255;
    return true;
  }
  if (text == "right" || text == "down" || text == "converge") {
    *direction = 0;
    return true;
  }
  long long value = 0;
  if (!ParseInt(text, 0, 255, &value)) return false;
  *direction = static_cast<uint8_t>(value);
  return true;
}

// The clock that --seed fixes.
long long g_fixed_seconds = 0;
int64_t FixedSeconds() {
  return g_fixed_seconds;
}

struct Options {
  pv::PreviewInput input;
  long long ticks = kDefaultTicks;
  bool seeded = false;
  std::string png;
};

// Returns an empty string when the arguments are good, else the reason.
std::string ParseOptions(const ParsedArgs& args, Options* options) {
  long long effect = 0;
  if (!ParseInt(args.Positional(0), 0, 255, &effect)) {
    return "EFFECT must be a number from 0 to 255";
  }
  options->input.effect = static_cast<int>(effect);
  options->input.random_colour = args.Has("--random");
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
    if (!ParseInt(*seed, 0, 1LL << 62, &g_fixed_seconds)) return "--seed must be a number";
    options->seeded = true;
  }
  if (const std::string* png = args.Value("--png")) {
    if (png->empty()) return "--png needs a file name";
    options->png = *png;
    if (options->ticks > kMaxPngTicks) {
      return "--png holds at most " + std::to_string(kMaxPngTicks) + " ticks";
    }
  }
  return {};
}

// Pictures in ascending control id order.
std::vector<int> PicturesById() {
  std::vector<int> order(pv::kPictureCount);
  for (int i = 0; i < pv::kPictureCount; ++i)
    order[i] = i;
  std::sort(order.begin(), order.end(),
            [](int a, int b) { return pv::PictureControlIds()[a] < pv::PictureControlIds()[b]; });
  return order;
}

void PrintTick(long long tick, const pv::PreviewFrame& frame, const std::vector<int>& order) {
  for (int i : order) {
    const pv::PictureTint& tint = frame[i];
    const int id = pv::PictureControlIds()[i];
    switch (tint.action) {
      case pv::TintAction::kSet:
        std::printf("%lld %d %02x%02x%02x\n", tick, id, pv::RedOf(tint.colour),
                    pv::GreenOf(tint.colour), pv::BlueOf(tint.colour));
        break;
      case pv::TintAction::kRemove:
        std::printf("%lld %d none\n", tick, id);
        break;
      case pv::TintAction::kLeave:
        std::printf("%lld %d same\n", tick, id);
        break;
    }
  }
}

int RunPreview(const ParsedArgs& args) {
  Options options;
  const std::string problem = ParseOptions(args, &options);
  if (!problem.empty()) return FailUsage(args.path, problem);

  pv::ClockRandom random(options.seeded ? &FixedSeconds : &pv::ClockRandom::WallClockSeconds);
  pv::EffectPreview preview(random);
  if (options.png.empty()) {
    const std::vector<int> order = PicturesById();
    for (long long tick = 1; tick <= options.ticks; ++tick) {
      PrintTick(tick, preview.Tick(options.input), order);
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  std::vector<pv::PreviewFrame> frames;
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

TARVIKCTL_COMMAND(
    {.name = "preview",
     .order = 35,
     .usage =
         "  preview EFFECT [--ticks N] [--random] [--direction D] [--colour R,G,B] [--seed S]\n"
         "          [--png FILE]   run the lighting effect preview for N ticks (default 10) of\n"
         "                         50 ms; D is 0..255 or left|up|spread (255), "
         "right|down|converge\n"
         "                         (0); S fixes the time in seconds that seeds random effects.\n"
         "                         Prints one line per key picture and tick, in control id order:\n"
         "                         \"TICK ID RRGGBB\" (tinted, hex), \"TICK ID none\" (untinted) "
         "or\n"
         "                         \"TICK ID same\" (left as it was); --png draws the ticks "
         "instead\n",
     .syntax = {.options = {{"--ticks", "N"},
                            {"--random"},
                            {"--direction", "D"},
                            {"--colour", "R,G,B"},
                            {"--seed", "S"},
                            {"--png", "FILE"}},
                .positionals = {"EFFECT"}},
     .run = RunPreview});

}  // namespace tarvik::ctl
