/*
 * Turns each keyboard operation into one or more 64-byte frames and sends them through the command
 * channel. Every public operation builds a Frame, and Exchange seals it, runs the transaction,
 * maps the refusal statuses to error codes and copies the reply payload. Long transfers go through
 * ReadPieces and WritePieces, which reuse one Frame and call Exchange once per piece of up to 56
 * bytes, so the checksum has to be computed again for each send.
 */
#include "device/keyboard_commands.h"

#include <algorithm>
#include <thread>

#include "device/device_result.h"

namespace tarvik::device {

// Sealing here, just before Transact, makes the checksum cover the frame's latest length, address
// and payload, which the piece loops change between sends. The status byte is tested before
// anything is copied, so on a refusal the caller's buffer keeps what it held. At most 56 bytes are
// copied, and none with the default empty span.
int KeyboardCommands::Exchange(Frame& frame, std::span<uint8_t> reply_payload) {
  FrameBytes reply{};
  const int result = channel_.Transact(frame.Seal(), reply);
  if (result != kOk) return result;
  if (reply[kOffsetStatus] == kStatusRefused) return kRefusedFF;
  if (reply[kOffsetStatus] == kStatusBadChecksum) return kRefusedFE;
  const std::size_t n = std::min(reply_payload.size(), kMaxPayload);
  std::copy_n(reply.begin() + kPayloadOffset, n, reply_payload.begin());
  return kOk;
}

int KeyboardCommands::BeginTransfer() {
  Frame frame(Command::kBeginTransfer);
  return Exchange(frame);
}

int KeyboardCommands::EndTransfer() {
  // The pause comes before the frame is built and sent, so the keyboard gets end_pause to settle
  // after the group's last write.
  std::this_thread::sleep_for(channel_.timing().end_pause);
  Frame frame(Command::kEndTransfer);
  return Exchange(frame);
}

int KeyboardCommands::ReadConfigBlock(std::span<uint8_t, kConfigBlockSize> block) {
  Frame frame(Command::kReadConfigBlock);
  // Byte 4 asks for 44 bytes, and the first 44 payload bytes of the reply fill block.
  frame.SetLength(kConfigBlockSize);
  return Exchange(frame, block);
}

int KeyboardCommands::WriteConfigBlock(std::span<const uint8_t, kConfigBlockSize> block) {
  Frame frame(Command::kWriteConfigBlock);
  frame.SetLength(kConfigBlockSize);
  frame.SetPayload(block);
  return Exchange(frame);
}

int KeyboardCommands::ReadParams(uint16_t address, uint8_t length,
                                 std::span<uint8_t, kMaxPayload> out) {
  Frame frame(Command::kReadParams);
  frame.SetLength(length);
  frame.SetAddress(address);
  return Exchange(frame, out);
}

int KeyboardCommands::WriteParams(uint16_t address, std::span<const uint8_t> bytes) {
  // Cutting to 56 keeps byte 4 equal to the number of bytes actually placed in the payload.
  bytes = bytes.first(std::min(bytes.size(), kMaxPayload));
  Frame frame(Command::kWriteParams);
  frame.SetLength(static_cast<uint8_t>(bytes.size()));
  frame.SetAddress(address);
  frame.SetPayload(bytes);
  return Exchange(frame);
}

int KeyboardCommands::ReadKeyTable(std::span<uint8_t, kKeyTableSize> table, int t) {
  // The index is checked before any frame is built. Table 1 starts at address 378 and table 2 at
  // 756.
  if (t < 0 || t >= kKeyTables) return kBadKeyTable;
  return ReadPieces(Command::kReadKeyTable, static_cast<uint16_t>(t * kKeyTableSize), table, {});
}

int KeyboardCommands::WriteKeyTable(std::span<const uint8_t, kKeyTableSize> table, int t) {
  if (t < 0 || t >= kKeyTables) return kBadKeyTable;
  return WritePieces(Command::kWriteKeyTable, static_cast<uint16_t>(t * kKeyTableSize), table, {});
}

int KeyboardCommands::ReadMacroArea(std::span<uint8_t> area, const PieceProgress& progress) {
  return ReadPieces(Command::kReadMacroArea, 0, area, progress);
}

int KeyboardCommands::WriteMacroArea(std::span<const uint8_t> area, const PieceProgress& progress) {
  return WritePieces(Command::kWriteMacroArea, 0, area, progress);
}

int KeyboardCommands::ReadDefaultLayout(std::span<uint8_t, kKeyTableSize> layout) {
  return ReadPieces(Command::kReadDefaultLayout, 0, layout, {});
}

int KeyboardCommands::WriteColours(int profile, int slot, std::span<const uint8_t> rgb) {
  rgb = rgb.first(std::min(rgb.size(), kMaxPayload));
  Frame frame(Command::kWriteColours);
  frame.SetLength(static_cast<uint8_t>(rgb.size()));
  // Profile 1, slot 2 gives address 512 + 6 = 518.
  frame.SetAddress(static_cast<uint16_t>(profile * kColourMapStride + slot * 3));
  frame.SetPayload(rgb);
  return Exchange(frame);
}

namespace {
// A full 56 while another whole piece still fits below total, else the remainder: 378 bytes go as
// six pieces of 56, then one of 42 at offset 336.
std::size_t PieceLength(std::size_t offset, std::size_t total) {
  return offset + kMaxPayload < total ? kMaxPayload : total - offset;
}
}  // namespace

int KeyboardCommands::ReadPieces(Command command, uint16_t base, std::span<uint8_t> out,
                                 const PieceProgress& progress) {
  Frame frame(command);
  for (std::size_t offset = 0; offset < out.size(); offset += kMaxPayload) {
    const std::size_t length = PieceLength(offset, out.size());
    frame.SetLength(static_cast<uint8_t>(length));
    frame.SetAddress(static_cast<uint16_t>(base + offset));
    // Each piece's reply is copied straight into its slice of out. For 378 bytes, progress reports
    // 56, 112, ... up to 378 of 378.
    const int result = Exchange(frame, out.subspan(offset, length));
    if (result != kOk) return result;
    if (progress) progress(offset + length, out.size());
  }
  return kOk;
}

int KeyboardCommands::WritePieces(Command command, uint16_t base, std::span<const uint8_t> in,
                                  const PieceProgress& progress) {
  Frame frame(command);
  for (std::size_t offset = 0; offset < in.size(); offset += kMaxPayload) {
    const std::size_t length = PieceLength(offset, in.size());
    frame.SetLength(static_cast<uint8_t>(length));
    frame.SetAddress(static_cast<uint16_t>(base + offset));
    frame.SetPayload(in.subspan(offset, length));
    const int result = Exchange(frame);
    if (result != kOk) return result;
    if (progress) progress(offset + length, in.size());
  }
  return kOk;
}

}  // namespace tarvik::device
