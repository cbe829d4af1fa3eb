// What `tarvikctl lighting show` and `lighting usermode` print, and the names the lighting
// commands use for values (profile numbers 1..3, directions, report rates in Hz).
#pragma once

#include <QJsonObject>
#include <string>

#include "lighting/lighting_engine.h"

namespace tarvik::ctl {

// "left", "up", "spread" ... as the current effect's direction pictures show the value; the
// number when the effect has no direction or the byte is neither of the two.
[[nodiscard]] std::string DirectionName(int effect, int direction);
// "500 Hz"; the choice when the keyboard holds something else.
[[nodiscard]] std::string ReportRateText(int choice);
// The chooser's name of the effect, or its number.
[[nodiscard]] std::string EffectName(const lighting::LightingEngine& engine, int effect);

// The user effect's values are loaded first when the keyboard offers it.
void PrintLightingText(lighting::LightingEngine& engine);
[[nodiscard]] QJsonObject LightingJson(lighting::LightingEngine& engine);
void PrintUserModes(const lighting::LightingEngine& engine);

}  // namespace tarvik::ctl
