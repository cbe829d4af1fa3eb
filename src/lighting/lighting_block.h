// The keyboard's lighting area: one 42-byte block of lighting parameters per on-board profile,
// profile p at address p * 42, and which of its settings each lighting effect uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/colour.h"

namespace tarvik::lighting {

inline constexpr int kProfiles = 3;
inline constexpr std::size_t kBlockSize = 42;
// Every read of the lighting area asks for a full payload; the block is its first 42 bytes.
inline constexpr uint8_t kBlockReadLength = 56;

using LightingBlock = std::array<uint8_t, kBlockSize>;

// Field offsets inside a block. Bytes the program never interprets are not named.
enum BlockOffset : uint16_t {
  kEffectByte = 0,
  kBrightnessByte = 1,
  kSpeedByte = 2,  // 4 minus the speed slider's position
  kDirectionByte = 3,
  kRandomByte = 4,
  kColourBytes = 5,  // red, green, blue
  kReportRateByte = 15,
  kFourColourByte = 17,
  kTriggerModeByte = 19,
  kSecondColourBytes = 25,
  kSecondRandomByte = 28,
  kThirdColourBytes = 30,
  kThirdRandomByte = 33,
};

inline constexpr uint16_t BlockAddress(int profile, uint16_t offset) {
  return static_cast<uint16_t>(profile * static_cast<int>(kBlockSize) + offset);
}

// Bytes 0..34 of the block that restoring the defaults writes; 35..41 are left alone.
inline constexpr std::array<uint8_t, 35> kDefaultBlock = {
    1, 4, 1, 0,   255, 255, 0, 0,   8,   255, 255, 255, 255, 0,   0,   255, 255, 0,
    0, 0, 0, 255, 255, 0,   0, 255, 255, 255, 0,   0,   255, 255, 255, 0,   0};

inline constexpr uint8_t kDirectionFirst = 255;  // left, up, or spread outwards
inline constexpr uint8_t kDirectionSecond = 0;   // right, down, or converge inwards
inline constexpr int kUserEffect = 20;
inline constexpr int kSliderMax = 4;
inline constexpr int kLastChoice = 3;  // four-colour and report-rate choices are 0..3
// The report rate of each choice, as the panel's buttons label them.
inline constexpr std::array<int, kLastChoice + 1> kReportRatesHz = {125, 250, 500, 1000};

enum class DirectionPictures { kNone, kLeftRight, kUpDown, kSpreadConverge };
enum class ColourGroup { kNone, kMain, kReactive };

// The settings an effect uses: what the panel shows for it, and which bytes selecting it writes.
struct EffectUses {
  bool known = false;  // the program has behaviour for it (1..18 and 20)
  bool brightness = false;
  bool speed = false;
  DirectionPictures direction = DirectionPictures::kNone;
  ColourGroup colour = ColourGroup::kNone;
  bool four_colour = false;
  bool user_colours = false;
};

EffectUses UsesOf(int effect);

// The current profile's settings as the program works with them.
struct WorkingValues {
  int effect = 0;
  int brightness = 0;
  int speed = 0;  // the stored value, 4 minus the slider position
  int direction = 0;
  int four_colour = 0;
  int report_rate = 0;
  Colour colour = kBlack;
  bool random_colour = false;
  Colour second_colour = kBlack;
  bool second_random = false;
  Colour third_colour = kBlack;
  bool third_random = false;
  int trigger_mode = 0;
  bool lighting_mode = false;  // the keyboard picture shows lighting (dadu.ini DengCheck)

  friend bool operator==(const WorkingValues&, const WorkingValues&) = default;
};

// Takes the working values from a block. A report rate above 3 becomes 3; a trigger mode other
// than 0 or 1 keeps the previous one; the lighting-mode flag is not in the block and is kept.
WorkingValues WorkingValuesOf(const LightingBlock& block, const WorkingValues& previous);

}  // namespace tarvik::lighting
