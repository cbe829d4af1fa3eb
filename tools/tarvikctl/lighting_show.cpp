/*
 * Formats the engine's working lighting values and its effect chooser in two ways:
 * PrintLightingText writes labelled lines to standard output, and LightingJson builds a
 * QJsonObject with the same fields, keeping the raw numbers next to their readable forms. Both use
 * the naming helpers DirectionName, ReportRateText and EffectName, which return the plain number
 * when a value has no name. When the engine's effect list contains the user effect, both call
 * LoadCurrentUserMode before reading the user values. The user mode names are then read from the
 * current profile's user colour file. This loading is why both take a non-const engine.
 */
#include "lighting_show.h"

#include <QJsonArray>
#include <cstdio>

#include "lighting/user_colour_files.h"
#include "platform/ini_document.h"

namespace tarvik::ctl {
namespace {

using lighting::LightingEngine;

std::string Text(const QString& text) {
  return text.toStdString();
}

std::string ColourText(lighting::Colour c) {
  return Text(lighting::FormatColour(c));
}

// Builds "#rrggbb" with each channel as two lowercase hex digits, padded with '0'; red 255, green
// 8 and blue 0 give "#ff0800".
QString HexColour(lighting::Colour c) {
  return QStringLiteral("#%1%2%3")
      .arg(lighting::RedOf(c), 2, 16, QLatin1Char('0'))
      .arg(lighting::GreenOf(c), 2, 16, QLatin1Char('0'))
      .arg(lighting::BlueOf(c), 2, 16, QLatin1Char('0'));
}

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

// Decides whether the user mode details are loaded and shown at all.
bool HasUserEffect(const LightingEngine& engine) {
  return lighting::Contains(engine.effect_list(), lighting::kUserEffect);
}

// Loads the user colour file of the engine's current profile from its data folder on each call, so
// the names come from that file and not from the engine's state.
std::array<QString, lighting::kUserModes> UserModeNames(const LightingEngine& engine) {
  const platform::IniDocument file = platform::IniDocument::Load(
      lighting::UserColourFilePath(engine.files().data_folder, engine.current_profile()));
  return lighting::UserModeNamesOf(file);
}

// Speed as its slider shows it: the keyboard stores 4 minus the position.
int SpeedPosition(const lighting::WorkingValues& w) {
  return lighting::kSliderMax - w.speed;
}

}  // namespace

// The effect's kind of direction pictures picks the pair of names. Only kDirectionFirst and
// kDirectionSecond get a name. For an up/down effect with kDirectionSecond the result is "down",
// and any other byte gives its decimal text.
std::string DirectionName(int effect, int direction) {
  using lighting::DirectionPictures;
  const char* first = nullptr;
  const char* second = nullptr;
  switch (lighting::UsesOf(effect).direction) {
    case DirectionPictures::kLeftRight:
      first = "left", second = "right";
      break;
    case DirectionPictures::kUpDown:
      first = "up", second = "down";
      break;
    case DirectionPictures::kSpreadConverge:
      first = "spread", second = "converge";
      break;
    case DirectionPictures::kNone:
      break;
  }
  // For kNone both names stay null, so every direction falls through to its number.
  if (first != nullptr && direction == lighting::kDirectionFirst) return first;
  if (second != nullptr && direction == lighting::kDirectionSecond) return second;
  return std::to_string(direction);
}

std::string ReportRateText(int choice) {
  // Choices outside 0..kLastChoice have no entry in kReportRatesHz, so the raw number is printed
  // rather than reading past the table.
  if (choice < 0 || choice > lighting::kLastChoice) return std::to_string(choice);
  return std::to_string(lighting::kReportRatesHz[static_cast<std::size_t>(choice)]) + " Hz";
}

std::string EffectName(const LightingEngine& engine, int effect) {
  // A negative index means the chooser does not list the effect, and its number is returned
  // instead.
  const int index = engine.ChooserIndexOfEffect(effect);
  if (index < 0) return std::to_string(effect);
  return Text(engine.chooser()[static_cast<std::size_t>(index)].name);
}

// Reads engine.user_effect() as it stands, so callers that want fresh values must call
// LoadCurrentUserMode first.
void PrintUserModes(const LightingEngine& engine) {
  const auto names = UserModeNames(engine);
  const lighting::UserEffectValues& user = engine.user_effect();
  std::printf("user mode: %d %s\n", user.mode,
              Text(names[static_cast<std::size_t>(user.mode)]).c_str());
  std::printf("user modes:");
  for (std::size_t n = 0; n < names.size(); ++n)
    std::printf("%s %zu=%s", n == 0 ? "" : ",", n, Text(names[n]).c_str());
  std::printf("\ntool: %d\nbase colour: %s\npaint colour: %s\n", user.settings.tool,
              ColourText(user.settings.base).c_str(), ColourText(user.settings.paint).c_str());
}

void PrintLightingText(LightingEngine& engine) {
  const lighting::WorkingValues& w = engine.working();
  // The engine counts profiles from 0, and the printed number counts from 1.
  std::printf("profile: %d\neffects:", engine.current_profile() + 1);
  for (const lighting::EffectItem& item : engine.chooser())
    std::printf(" %d=%s", item.effect, Text(item.name).c_str());
  std::printf("\neffect: %d %s\n", w.effect, EffectName(engine, w.effect).c_str());
  std::printf("brightness: %d\nspeed: %d\n", w.brightness, SpeedPosition(w));
  std::printf("direction: %s\ncolour: %s\nrandom: %s\n",
              DirectionName(w.effect, w.direction).c_str(), ColourText(w.colour).c_str(),
              OnOff(w.random_colour));
  std::printf("four-colour: %d\nreport-rate: %s\ntrigger: %d\n", w.four_colour,
              ReportRateText(w.report_rate).c_str(), w.trigger_mode);
  std::printf("second colour: %s random %s\nthird colour: %s random %s\n",
              ColourText(w.second_colour).c_str(), OnOff(w.second_random),
              ColourText(w.third_colour).c_str(), OnOff(w.third_random));
  std::printf("lighting mode: %s\n", OnOff(w.lighting_mode));
  // The user mode is loaded here, after the working values are printed, so the lines above never
  // depend on it.
  if (HasUserEffect(engine)) {
    engine.LoadCurrentUserMode();
    PrintUserModes(engine);
  }
}

// Raw and readable forms sit side by side (profile and profile_number, effect and effect_name,
// report_rate and report_rate_hz), so scripts can use either form.
QJsonObject LightingJson(LightingEngine& engine) {
  const lighting::WorkingValues& w = engine.working();
  QJsonArray effects;
  for (const lighting::EffectItem& item : engine.chooser())
    effects.append(QJsonObject{{"effect", item.effect}, {"name", item.name}});
  // report_rate_hz is JSON null when the choice falls outside the rate table, matching
  // ReportRateText's numeric fallback.
  QJsonObject show{
      {"profile", engine.current_profile()},
      {"profile_number", engine.current_profile() + 1},
      {"effects", effects},
      {"effect", w.effect},
      {"effect_name", QString::fromStdString(EffectName(engine, w.effect))},
      {"brightness", w.brightness},
      {"speed", SpeedPosition(w)},
      {"direction", QString::fromStdString(DirectionName(w.effect, w.direction))},
      {"colour", lighting::FormatColour(w.colour)},
      {"colour_hex", HexColour(w.colour)},
      {"random", w.random_colour},
      {"four_colour", w.four_colour},
      {"report_rate", w.report_rate},
      {"report_rate_hz",
       w.report_rate >= 0 && w.report_rate <= lighting::kLastChoice
           ? QJsonValue(lighting::kReportRatesHz[static_cast<std::size_t>(w.report_rate)])
           : QJsonValue()},
      {"trigger", w.trigger_mode},
      {"second_colour", lighting::FormatColour(w.second_colour)},
      {"second_random", w.second_random},
      {"third_colour", lighting::FormatColour(w.third_colour)},
      {"third_random", w.third_random},
      {"lighting_mode", w.lighting_mode}};
  // The "user" object is present only when the keyboard offers the user effect, so readers must
  // treat it as optional.
  if (HasUserEffect(engine)) {
    engine.LoadCurrentUserMode();
    const auto names = UserModeNames(engine);
    const lighting::UserEffectValues& user = engine.user_effect();
    QJsonArray modes;
    for (const QString& name : names)
      modes.append(name);
    show["user"] = QJsonObject{{"mode", user.mode},
                               {"mode_name", names[static_cast<std::size_t>(user.mode)]},
                               {"modes", modes},
                               {"tool", user.settings.tool},
                               {"base_colour", lighting::FormatColour(user.settings.base)},
                               {"paint_colour", lighting::FormatColour(user.settings.paint)}};
  }
  return show;
}

}  // namespace tarvik::ctl
