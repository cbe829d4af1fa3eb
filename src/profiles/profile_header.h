// The first 64 bytes of a settings image and of every profile file, little-endian.
// Profile header (32 bytes):
//    0  u16  magic 0x4446 (bytes 46 44)      14  u16  macro count n, 0..100
//    2  u16  header size 32                   16  u32  text size T
//    4  u16  format 3                         20  u32, 24 u32, 28 u16  reserved, 0
//    6  u16  sub-format 1                     30  u8   flag: 0 when written by us; 0 or 1 read
//    8  u32  total size 32 832 + n x 16 512 + T
//   12  u16  record count 2048                31  u8   checksum: sum of bytes 0..30 mod 256
// Image descriptor (32 bytes, constant, never checked): the words 0x0020484B, 0x00008020,
// 0x02000004, 0, 0x2F8A0C45, 0x000E1C4F, 0, 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "assign/settings_image.h"

namespace tarvik::profiles {

inline constexpr uint16_t kProfileMagic = 0x4446;
inline constexpr uint16_t kProfileHeaderSize = 32;
inline constexpr uint16_t kProfileFormat = 3;
inline constexpr uint16_t kProfileSubFormat = 1;
inline constexpr uint16_t kProfileRecordCount = 2048;

struct ProfileHeader {
  uint16_t magic;
  uint16_t header_size;
  uint16_t format;
  uint16_t sub_format;
  uint32_t total_size;
  uint16_t record_count;
  uint16_t macro_count;
  uint32_t text_size;
  uint8_t flag;
  uint8_t checksum;
};

ProfileHeader ReadProfileHeader(std::span<const uint8_t, assign::kImageHeaderSize> header);

// Sum of bytes 0..30 modulo 256.
uint8_t HeaderChecksum(std::span<const uint8_t, assign::kImageHeaderSize> header);

// Writes every field of the profile header (total size from n and T) and its checksum.
void StampHeader(assign::SettingsImage& image, uint16_t macro_count, uint32_t text_size,
                 uint8_t flag);

// Writes the constant image descriptor into bytes 32..63.
void WriteImageDescriptor(assign::SettingsImage& image);

// The header checks, in order, the checksum last. The first that fails, said for people, or
// nullopt when all pass.
std::optional<std::string> FirstFailingHeaderCheck(
    std::span<const uint8_t, assign::kImageHeaderSize> header);

// 32 832 + n x 16 512 + T, as the header's total size field holds it.
uint64_t ExpectedTotalSize(uint16_t macro_count, uint32_t text_size);

}  // namespace tarvik::profiles
