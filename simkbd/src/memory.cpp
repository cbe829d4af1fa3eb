/*
 * Builds the factory memory image and gives read access to its areas by name. Defaults fills the
 * configuration block and copies one compiled default layout into the layout and into every key
 * table. It then sizes the macro area, repeats one lighting block, and paints a rainbow into each
 * colour map. DumpArea and ToHex expose the areas afterwards.
 */
#include "simkbd/memory.h"

#include <algorithm>
#include <cmath>

#include "assign/default_layout.h"

namespace simkbd {
namespace {

// Bytes 0..9 identify the simulator to anyone reading the block: a name and a version.
constexpr std::array<uint8_t, 10> kIdentity = {'T', 'V', 'K', 'S', 'I', 'M', 1, 0, 0, 0};

// The effects the firmware offers, in the order it wants them shown; 0 is an empty slot.
constexpr std::array<uint8_t, 23> kEffectList = {1,  2,  3,  4,  5, 0,  6,  7,  8,  9, 10, 0,
                                                 11, 12, 13, 14, 0, 15, 16, 17, 18, 0, 20};

// The factory lighting block; bytes 35..41 stay zero.
constexpr std::array<uint8_t, 35> kLightingBlockDefaults = {
    1, 4, 1, 0,   255, 255, 0, 0,   8,   255, 255, 255, 255, 0,   0,   255, 255, 0,
    0, 0, 0, 255, 255, 0,   0, 255, 255, 255, 0,   0,   255, 255, 255, 0,   0};

// The rainbow repeats every 21 colour slots.
constexpr int kGridColumns = 21;

// Full-saturation, full-value hue to RGB; hue in degrees.
std::array<uint8_t, 3> Hue(double hue) {
  // A hue of 360 folds to 0. For example, 90 gives sector 1.5 and fraction 0.5, so up is 128
  // (lround of 127.5) and down is 127, and case 1 yields {127, 255, 0}.
  hue = std::fmod(hue, 360.0);
  const double sector = hue / 60.0;
  const double fraction = sector - std::floor(sector);
  const auto up = static_cast<uint8_t>(std::lround(255.0 * fraction));
  const auto down = static_cast<uint8_t>(255 - up);
  switch (static_cast<int>(sector)) {
    case 0:
      return {255, up, 0};
    case 1:
      return {down, 255, 0};
    case 2:
      return {0, 255, up};
    case 3:
      return {0, down, 255};
    case 4:
      return {up, 0, 255};
    // Sector 5, the last one before 360.
    default:
      return {255, 0, down};
  }
}

}  // namespace

Memory Memory::Defaults() {
  Memory memory;
  std::copy(kIdentity.begin(), kIdentity.end(), memory.config.begin());
  memory.config[kConfigProfileByte] = 0;
  memory.config[kConfigMacroUnitsByte] = 64;  // 8 KiB
  // The effect list goes into the configuration block starting at byte 12.
  std::copy(kEffectList.begin(), kEffectList.end(), memory.config.begin() + 12);

  static_assert(tarvik::assign::kLayoutBytes == kLayoutBytes);
  const auto& layout = tarvik::assign::kCompiledDefaultLayout;
  std::copy(layout.begin(), layout.end(), memory.layout.begin());
  for (std::size_t t = 0; t < kKeyTables; ++t) {
    std::copy(layout.begin(), layout.end(), memory.key_tables.begin() + t * kLayoutBytes);
  }

  // This must follow the configuration writes, because the macro area's size follows the macro
  // unit byte; loading checks the file against the same figure.
  memory.ResizeMacros();

  for (std::size_t block = 0; block < kLightingBlocks; ++block) {
    std::copy(kLightingBlockDefaults.begin(), kLightingBlockDefaults.end(),
              memory.lighting.begin() + block * kLightingBlockBytes);
  }

  // A rainbow across the light grid's columns, turned a third further for each profile.
  for (std::size_t map = 0; map < kColourMaps; ++map) {
    for (std::size_t slot = 0; slot < kColourSlots; ++slot) {
      const double column = static_cast<double>(slot % kGridColumns);
      // For example, slot 28 is column 7, which gives hue 120 (green) for map 0, 240 (blue) for
      // map 1, and 360 folding to 0 (red) for map 2.
      const auto rgb = Hue(column * 360.0 / kGridColumns + static_cast<double>(map) * 120.0);
      std::copy(rgb.begin(), rgb.end(), memory.colours.begin() + map * kColourMapBytes + slot * 3);
    }
  }
  return memory;
}

// The spans point into memory, so they stay valid only while it lives and its macros vector is not
// resized; an unknown name gives nullopt. Key tables are named keytable0 upward.
std::optional<std::span<const uint8_t>> DumpArea(const Memory& memory, std::string_view area) {
  if (area == "config") return std::span<const uint8_t>(memory.config);
  if (area == "layout") return std::span<const uint8_t>(memory.layout);
  for (std::size_t t = 0; t < kKeyTables; ++t) {
    if (area == "keytable" + std::to_string(t)) {
      return std::span<const uint8_t>(memory.key_tables).subspan(t * kLayoutBytes, kLayoutBytes);
    }
  }
  if (area == "macros") return std::span<const uint8_t>(memory.macros);
  if (area == "lighting") {
    // Only the lighting blocks are dumped, not the rest of the lighting area.
    return std::span<const uint8_t>(memory.lighting).first(kLightingBlocksBytes);
  }
  if (area == "colours") return std::span<const uint8_t>(memory.colours);
  return std::nullopt;
}

// Output is lower-case, two digits per byte, with no separators: {0x0a, 0xff} gives "0aff".
std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace simkbd
