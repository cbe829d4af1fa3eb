// The simulated keyboard's flash: every area the command set reads or writes, as plain bytes.
// The simulator never interprets them beyond what addressing needs (byte 11 of the
// configuration block sizes the macro area).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simkbd {

inline constexpr std::size_t kConfigBytes = 44;
inline constexpr std::size_t kConfigProfileByte = 10;
inline constexpr std::size_t kConfigMacroUnitsByte = 11;
inline constexpr std::size_t kMacroUnitBytes = 128;
inline constexpr std::size_t kLayoutBytes = 378;
inline constexpr std::size_t kKeyTables = 3;
inline constexpr std::size_t kKeyTableAreaBytes = kKeyTables * kLayoutBytes;  // 1134
inline constexpr std::size_t kLightingBlockBytes = 42;
inline constexpr std::size_t kLightingBlocks = 3;
inline constexpr std::size_t kLightingBlocksBytes = kLightingBlocks * kLightingBlockBytes;  // 126
// A lighting read always returns 56 bytes, so the page reaches 56 past the last block's start.
inline constexpr std::size_t kLightingPageBytes = 2 * kLightingBlockBytes + 56;  // 140
inline constexpr std::size_t kColourMapBytes = 512;
inline constexpr std::size_t kColourMaps = 3;
inline constexpr std::size_t kColourAreaBytes = kColourMaps * kColourMapBytes;  // 1536
inline constexpr std::size_t kColourSlots = 126;

struct Memory {
  std::array<uint8_t, kConfigBytes> config{};
  std::array<uint8_t, kLayoutBytes> layout{};
  std::array<uint8_t, kKeyTableAreaBytes> key_tables{};
  std::vector<uint8_t> macros;  // always config[11] * 128 bytes
  std::array<uint8_t, kLightingPageBytes> lighting{};
  std::array<uint8_t, kColourAreaBytes> colours{};
  bool gbank = false;

  // The memory of a keyboard fresh from the factory.
  static Memory Defaults();

  std::size_t MacroBytes() const { return config[kConfigMacroUnitsByte] * kMacroUnitBytes; }
  // Brings the macro area to the size byte 11 asks for, keeping what fits.
  void ResizeMacros() { macros.resize(MacroBytes(), 0); }
};

// The areas "dump AREA" shows, by name; nullopt for an unknown name.
std::optional<std::span<const uint8_t>> DumpArea(const Memory& memory, std::string_view area);

std::string ToHex(std::span<const uint8_t> bytes);

}  // namespace simkbd
