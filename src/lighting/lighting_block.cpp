/*
 * Describes which controls each lighting effect uses, and copies a lighting block's bytes into the
 * working values that the lighting controls edit. Each three-byte colour field is read in red,
 * green, blue order.
 */
#include "lighting/lighting_block.h"

#include <algorithm>

namespace tarvik::lighting {
namespace {

Colour ColourAt(const LightingBlock& block, std::size_t offset) {
  return MakeColour(block[offset], block[offset + 1], block[offset + 2]);
}

}  // namespace

EffectUses UsesOf(int effect) {
  EffectUses uses;
  // Effects 1 to 18 and kUserEffect are known; any other effect returns with every use left at its
  // default.
  uses.known = (effect >= 1 && effect <= 18) || effect == kUserEffect;
  if (!uses.known) return uses;
  // Every known effect uses brightness, and the switch adds the rest.
  uses.brightness = true;
  switch (effect) {
    case 1:
    case 2:
    case 3:
      uses.speed = true;
      uses.direction = DirectionPictures::kLeftRight;
      uses.colour = ColourGroup::kMain;
      break;
    case 4:
    case 10:
    case 11:
      uses.speed = true;
      break;
    case 5:
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
    case 15:
      uses.speed = true;
      uses.colour = ColourGroup::kMain;
      break;
    case 6:
    case 16:
      uses.colour = ColourGroup::kReactive;
      break;
    case 12:
      uses.speed = true;
      uses.direction = DirectionPictures::kUpDown;
      break;
    case 17:
      uses.four_colour = true;
      break;
    case 18:
      uses.direction = DirectionPictures::kSpreadConverge;
      break;
    case kUserEffect:
      uses.user_colours = true;
      break;
    default:
      break;
  }
  return uses;
}

WorkingValues WorkingValuesOf(const LightingBlock& block, const WorkingValues& previous) {
  // Starting from the previous values keeps any field that this function does not overwrite, such
  // as an out-of-range trigger mode.
  WorkingValues values = previous;
  values.effect = block[kEffectByte];
  values.brightness = block[kBrightnessByte];
  values.speed = block[kSpeedByte];
  values.direction = block[kDirectionByte];
  values.four_colour = block[kFourColourByte];
  // A report rate above kLastChoice is clamped to kLastChoice rather than refused.
  values.report_rate = std::min<int>(block[kReportRateByte], kLastChoice);
  values.colour = ColourAt(block, kColourBytes);
  // Any non-zero byte counts as random.
  values.random_colour = block[kRandomByte] != 0;
  // A trigger mode byte other than 0 or 1 leaves the previous mode in place.
  if (block[kTriggerModeByte] <= 1) values.trigger_mode = block[kTriggerModeByte];
  values.second_colour = ColourAt(block, kSecondColourBytes);
  values.second_random = block[kSecondRandomByte] != 0;
  values.third_colour = ColourAt(block, kThirdColourBytes);
  values.third_random = block[kThirdRandomByte] != 0;
  return values;
}

}  // namespace tarvik::lighting
