/*
 * Keeps the settings image in one heap array and packs each 16-byte key assignment record at a
 * fixed offset in it. Copies duplicate the whole array, so an image behaves as a value, for
 * example when the download copy is taken from the edit copy.
 */
#include "assign/settings_image.h"

#include "platform/little_endian.h"

namespace tarvik::assign {

using platform::GetU16;
using platform::GetU32;
using platform::PutU16;
using platform::PutU32;

SettingsImage::SettingsImage() : bytes_(std::make_unique<std::array<uint8_t, kImageSize>>()) {}

SettingsImage::SettingsImage(const SettingsImage& other)
    : bytes_(std::make_unique<std::array<uint8_t, kImageSize>>(*other.bytes_)) {}

SettingsImage& SettingsImage::operator=(const SettingsImage& other) {
  // Copies into the array already owned, so the buffer stays the same; the check skips a copy onto
  // itself.
  if (this != &other) *bytes_ = *other.bytes_;
  return *this;
}

// Header first, then whole blocks, then whole records: block 1, record 2 lands at 64 + 8192 + 32 =
// 8288.
std::size_t SettingsImage::OffsetOf(int block, int record) const {
  return kImageHeaderSize + static_cast<std::size_t>(block) * kBlockSize +
         static_cast<std::size_t>(record) * kRecordSize;
}

KeyAssignment SettingsImage::Record(int block, int record) const {
  const uint8_t* at = bytes_->data() + OffsetOf(block, record);
  // The fields sit at offsets 0, 2, 4, 8 and 12, the same ones SetRecord writes, so a record read
  // back equals the one set.
  return {GetU16(at), GetU16(at + 2), GetU32(at + 4), GetU32(at + 8), GetU32(at + 12)};
}

void SettingsImage::SetRecord(int block, int record, const KeyAssignment& a) {
  uint8_t* at = bytes_->data() + OffsetOf(block, record);
  PutU16(at, a.kind);
  PutU16(at + 2, a.extra);
  PutU32(at + 4, a.value);
  PutU32(at + 8, a.colour_key);
  PutU32(at + 12, a.reserved);
}

void SettingsImage::InitialiseBlock(int block) {
  // Zeroing comes first so that the G button records set below are the only non-zero records in
  // the block.
  for (int record = 0; record < kRecordsPerBlock; ++record)
    SetRecord(block, record, {});
  for (int n = 0; n < 9; ++n) {
    SetRecord(block, kFirstGRecordBankA + n, {kKindDefault, static_cast<uint16_t>(0x0301 + n)});
    SetRecord(block, kFirstGRecordBankB + n, {kKindDefault, static_cast<uint16_t>(0x1301 + n)});
  }
}

}  // namespace tarvik::assign
