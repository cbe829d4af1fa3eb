// One operation per command of the keyboard. Each builds its frame, seals its checksum, runs
// the transaction and returns:
//   the transaction's result when that is not 1;
//   -102 when the reply's status is 0xFF, -103 when it is 0xFE;
//   otherwise 1, after copying the reply bytes the command returns into the caller's buffer.
//
// Long transfers (key tables, default layout, macro area) go in pieces of 56 bytes: for
// offset 0, 56, 112, ... below the total, the piece length is 56, or what is left for the
// last piece; byte 4 = piece length, address = base + offset. The frame is cleared once per
// operation, so the last, shorter piece of a write still carries the previous piece's tail
// after its payload (the checksum covers it). The first failing piece ends the operation;
// pieces already written stay written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "device/command_channel.h"

namespace tarvik::device {

inline constexpr std::size_t kConfigBlockSize = 44;
inline constexpr std::size_t kKeyTableSize = 378;
inline constexpr int kKeyTables = 3;
inline constexpr std::size_t kColourMapStride = 512;  // bytes per profile in the colour area

// Called after each piece of a long transfer with the bytes done and the total.
using PieceProgress = std::function<void(std::size_t done, std::size_t total)>;

class KeyboardCommands {
 public:
  explicit KeyboardCommands(CommandChannel& channel) : channel_(channel) {}

  // Open and close a group of writes or lighting reads. EndTransfer pauses briefly first.
  [[nodiscard]] int BeginTransfer();
  [[nodiscard]] int EndTransfer();

  [[nodiscard]] int ReadConfigBlock(std::span<uint8_t, kConfigBlockSize> block);
  [[nodiscard]] int WriteConfigBlock(std::span<const uint8_t, kConfigBlockSize> block);

  // Reads at a lighting-area address; all 56 returned bytes are copied, whatever length says.
  [[nodiscard]] int ReadParams(uint16_t address, uint8_t length,
                               std::span<uint8_t, kMaxPayload> out);
  // Writes at most 56 bytes at a lighting-area address (more are cut).
  [[nodiscard]] int WriteParams(uint16_t address, std::span<const uint8_t> bytes);

  // Key table t (0..2) at address t * 378 + offset; t >= 3 gives -201 and sends nothing.
  [[nodiscard]] int ReadKeyTable(std::span<uint8_t, kKeyTableSize> table, int t);
  [[nodiscard]] int WriteKeyTable(std::span<const uint8_t, kKeyTableSize> table, int t);

  // The macro area from address 0; an empty span returns 1 at once.
  [[nodiscard]] int ReadMacroArea(std::span<uint8_t> area, const PieceProgress& progress = {});
  [[nodiscard]] int WriteMacroArea(std::span<const uint8_t> area,
                                   const PieceProgress& progress = {});

  [[nodiscard]] int ReadDefaultLayout(std::span<uint8_t, kKeyTableSize> layout);

  // At most 56 colour bytes (red, green, blue per slot) from colour slot `slot` of the map of
  // on-board profile `profile`: address profile * 512 + slot * 3.
  [[nodiscard]] int WriteColours(int profile, int slot, std::span<const uint8_t> rgb);

 private:
  [[nodiscard]] int Exchange(Frame& frame, std::span<uint8_t> reply_payload = {});
  [[nodiscard]] int ReadPieces(Command command, uint16_t base, std::span<uint8_t> out,
                               const PieceProgress& progress);
  [[nodiscard]] int WritePieces(Command command, uint16_t base, std::span<const uint8_t> in,
                                const PieceProgress& progress);

  CommandChannel& channel_;
};

}  // namespace tarvik::device
