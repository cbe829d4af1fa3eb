/*
 * Reads, builds and checks the 32-byte profile header, and writes the fixed image descriptor after
 * it. ReadProfileHeader decodes the little-endian fields in ProfileHeader's member order.
 * StampHeader writes every field and then the checksum over bytes 0..30. FirstFailingHeaderCheck
 * runs the checks in a fixed order and reports the first that fails. ExpectedTotalSize ties the
 * total size to the macro count and text size, both when writing and when checking.
 */
#include "profiles/profile_header.h"

#include "macros/macro_record.h"
#include "platform/little_endian.h"

namespace tarvik::profiles {

using platform::GetU16;
using platform::GetU32;
using platform::PutU16;
using platform::PutU32;

namespace {
// Eight words written unchanged to bytes 32..63 by WriteImageDescriptor. Nothing here reads them
// back.
constexpr std::array<uint32_t, 8> kImageDescriptorWords = {0x0020484B, 0x00008020, 0x02000004, 0,
                                                           0x2F8A0C45, 0x000E1C4F, 0,          0};
// The flag and checksum bytes come after the reserved bytes 20..29.
constexpr std::size_t kFlagOffset = 30;
constexpr std::size_t kChecksumOffset = 31;
}  // namespace

ProfileHeader ReadProfileHeader(std::span<const uint8_t, assign::kImageHeaderSize> header) {
  const uint8_t* p = header.data();
  // The brace order must match ProfileHeader's member order. The reserved bytes 20..29 are not
  // read.
  return {GetU16(p),      GetU16(p + 2),  GetU16(p + 4),  GetU16(p + 6),  GetU32(p + 8),
          GetU16(p + 12), GetU16(p + 14), GetU32(p + 16), p[kFlagOffset], p[kChecksumOffset]};
}

uint8_t HeaderChecksum(std::span<const uint8_t, assign::kImageHeaderSize> header) {
  // The sum is taken in unsigned and cast to uint8_t, giving it modulo 256: bytes summing to 300
  // give 44.
  unsigned sum = 0;
  for (std::size_t i = 0; i < kChecksumOffset; ++i)
    sum += header[i];
  return static_cast<uint8_t>(sum);
}

uint64_t ExpectedTotalSize(uint16_t macro_count, uint32_t text_size) {
  // Computed in 64 bits, because 100 macros plus a text size near 4 GiB overflow 32 bits. For n =
  // 2 and T = 100: 32 832 + 33 024 + 100 = 65 956.
  return assign::kImageSize + uint64_t{macro_count} * macros::kMacroRecordSize + text_size;
}

void StampHeader(assign::SettingsImage& image, uint16_t macro_count, uint32_t text_size,
                 uint8_t flag) {
  uint8_t* p = image.header().data();
  PutU16(p, kProfileMagic);
  PutU16(p + 2, kProfileHeaderSize);
  PutU16(p + 4, kProfileFormat);
  PutU16(p + 6, kProfileSubFormat);
  // The 64-bit total is cast to fit the header's u32 field.
  PutU32(p + 8, static_cast<uint32_t>(ExpectedTotalSize(macro_count, text_size)));
  PutU16(p + 12, kProfileRecordCount);
  PutU16(p + 14, macro_count);
  PutU32(p + 16, text_size);
  // The reserved fields are zeroed so that a reused image carries no stale bytes into the
  // checksum.
  PutU32(p + 20, 0);
  PutU32(p + 24, 0);
  PutU16(p + 28, 0);
  p[kFlagOffset] = flag;
  // The checksum is written last, because it covers every byte written before it.
  p[kChecksumOffset] = HeaderChecksum(image.header());
}

void WriteImageDescriptor(assign::SettingsImage& image) {
  // The descriptor starts right after the 32-byte profile header.
  uint8_t* p = image.header().data() + kProfileHeaderSize;
  for (std::size_t i = 0; i < kImageDescriptorWords.size(); ++i) {
    PutU32(p + 4 * i, kImageDescriptorWords[i]);
  }
}

std::optional<std::string> FirstFailingHeaderCheck(
    std::span<const uint8_t, assign::kImageHeaderSize> header) {
  const ProfileHeader h = ReadProfileHeader(header);
  if (h.magic != kProfileMagic) return "magic is not 0x4446";
  if (h.header_size != kProfileHeaderSize) return "header size is not 32";
  if (h.format != kProfileFormat) return "format is not 3";
  if (h.sub_format != kProfileSubFormat) return "sub-format is not 1";
  if (h.total_size < assign::kImageSize) return "total size is below 32832";
  if (h.record_count != kProfileRecordCount) return "record count is not 2048";
  if (h.macro_count > macros::kMaxMacros) return "more than 100 macros";
  if (h.flag > 1) return "flag is neither 0 nor 1";
  // The macro count has been bounded above, so the expected size is computed from a count of at
  // most 100.
  if (h.total_size != ExpectedTotalSize(h.macro_count, h.text_size)) {
    return "total size does not match the macro count and text size";
  }
  // The checksum is checked last, so a header with a wrong field reports that field even when its
  // checksum is also off.
  if (h.checksum != HeaderChecksum(header)) return "header checksum is wrong";
  return std::nullopt;
}

}  // namespace tarvik::profiles
