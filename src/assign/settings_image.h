// The settings image: a 64-byte header (the profile file's header and image descriptor)
// followed by four profile blocks of 512 key assignment records: 32 832 bytes, the first
// part of every profile file. Held as bytes so that it is written and read exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "assign/key_assignment.h"

namespace tarvik::assign {

inline constexpr std::size_t kImageHeaderSize = 64;
inline constexpr std::size_t kImageSize = kImageHeaderSize + kBlockCount * kBlockSize;  // 32 832

class SettingsImage {
 public:
  // All zero.
  SettingsImage();
  SettingsImage(const SettingsImage& other);
  SettingsImage& operator=(const SettingsImage& other);

  // Record `record` (0..511) of block `block` (0..3).
  KeyAssignment Record(int block, int record) const;
  void SetRecord(int block, int record, const KeyAssignment& assignment);
  // Record i (0..2047) counted across the blocks.
  KeyAssignment RecordAt(int i) const { return Record(i / kRecordsPerBlock, i % kRecordsPerBlock); }
  void SetRecordAt(int i, const KeyAssignment& a) {
    SetRecord(i / kRecordsPerBlock, i % kRecordsPerBlock, a);
  }

  // All 512 records zero, then the G button records get their extra values.
  void InitialiseBlock(int block);

  std::span<uint8_t, kImageHeaderSize> header() {
    return std::span(*bytes_).first<kImageHeaderSize>();
  }
  std::span<const uint8_t, kImageHeaderSize> header() const {
    return std::span<const uint8_t, kImageSize>(*bytes_).first<kImageHeaderSize>();
  }
  std::span<uint8_t, kImageSize> bytes() { return *bytes_; }
  std::span<const uint8_t, kImageSize> bytes() const { return *bytes_; }

 private:
  std::size_t OffsetOf(int block, int record) const;
  std::unique_ptr<std::array<uint8_t, kImageSize>> bytes_;
};

}  // namespace tarvik::assign
