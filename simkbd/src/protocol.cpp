/*
 * Firmware commands arrive as fixed-size frames. Handle checks the size, report id and checksum.
 * Execute then decodes a command, a little-endian address and a length, and reads or writes one
 * memory area through the bounds-checked read and write helpers. Every reply is a sealed copy of
 * the request's leading bytes plus a status byte. A write marks memory unsaved; outside a transfer
 * group it asks for a save at once, while inside a group the save waits for the end-transfer
 * command.
 */
#include "simkbd/protocol.h"

#include <algorithm>

namespace simkbd {
namespace {

// Where a read or write lands, checked against the area before anything is touched.
struct Window {
  std::size_t address;
  std::size_t length;
};

// Compares the length against what remains after the address instead of adding the two, so no sum
// can wrap; area 100, address 90, length 20 fails because 20 > 10.
bool Fits(Window window, std::size_t area_size) {
  return window.address <= area_size && window.length <= area_size - window.address;
}

}  // namespace

Frame StatusReply(std::span<const uint8_t> request, uint8_t status) {
  Frame reply{};
  reply[0] = kCommandReportId;
  // Echoes the request bytes from the command byte up to the status byte; a short request leaves
  // the rest zero.
  for (std::size_t i = kFrameCommand; i < kFrameStatus && i < request.size(); ++i)
    reply[i] = request[i];
  reply[kFrameStatus] = status;
  SealFrame(reply);
  return reply;
}

FrameOutcome Firmware::Handle(std::span<const uint8_t> request) {
  if (request.size() != kFrameBytes || request[0] != kCommandReportId) {
    return {StatusReply(request, kStatusRefused)};
  }
  Frame frame{};
  std::copy(request.begin(), request.end(), frame.begin());
  if (StoredChecksum(frame) != FrameChecksum(frame))
    return {StatusReply(request, kStatusBadChecksum)};
  FrameOutcome outcome = Execute(frame);
  if (outcome.changed) {
    unsaved_ = true;
    // A write outside a group is complete on its own.
    if (!group_open_) outcome.save = true;
  }
  return outcome;
}

FrameOutcome Firmware::Execute(const Frame& request) {
  const auto command = static_cast<Command>(request[kFrameCommand]);
  // Address is the low byte plus the high byte times 256: low 0x10, high 0x02 gives 0x0210, which
  // is 528.
  const Window window{
      static_cast<std::size_t>(request[kFrameAddressLow] | request[kFrameAddressHigh] << 8),
      request[kFrameLength]};
  const std::span<const uint8_t> payload(request.data() + kFramePayloadOffset, window.length);

  FrameOutcome outcome{StatusReply(request, kStatusOk)};
  Frame& reply = outcome.reply;
  const auto refuse = [&] { return FrameOutcome{StatusReply(request, kStatusRefused)}; };
  const auto read = [&](std::span<const uint8_t> area, Window from) {
    // The payload cap is checked before the copy, so the copy never runs past the reply frame.
    if (from.length > kFramePayloadBytes || !Fits(from, area.size())) return refuse();
    std::copy_n(area.begin() + static_cast<std::ptrdiff_t>(from.address), from.length,
                reply.begin() + kFramePayloadOffset);
    SealFrame(reply);
    return outcome;
  };
  const auto write = [&](std::span<uint8_t> area) {
    if (window.length > kFramePayloadBytes || !Fits(window, area.size())) return refuse();
    std::copy(payload.begin(), payload.end(),
              area.begin() + static_cast<std::ptrdiff_t>(window.address));
    outcome.changed = true;
    return outcome;
  };
  const bool whole_config = window.address == 0 && window.length == kConfigBytes;

  switch (command) {
    case Command::kBeginTransfer:
      group_open_ = true;
      return outcome;
    case Command::kEndTransfer:
      group_open_ = false;
      // Asks for a save only when a write has set unsaved_.
      outcome.save = unsaved_;
      return outcome;
    case Command::kReadConfigBlock:
      if (!whole_config) return refuse();
      return read(memory_.config, window);
    case Command::kWriteConfigBlock:
      if (!whole_config) return refuse();
      write(memory_.config);
      // Resizes the macro area after the new config block is in place.
      memory_.ResizeMacros();
      return outcome;
    case Command::kReadParams:
      // The firmware always answers with a full payload, whatever length was asked for.
      if (window.length > kFramePayloadBytes) return refuse();
      return read(memory_.lighting, {window.address, kFramePayloadBytes});
    case Command::kWriteParams:
      return write(memory_.lighting);
    case Command::kReadKeyTable:
      return read(memory_.key_tables, window);
    case Command::kWriteKeyTable:
      return write(memory_.key_tables);
    case Command::kReadMacroArea:
      return read(memory_.macros, window);
    case Command::kWriteMacroArea:
      return write(memory_.macros);
    case Command::kReadDefaultLayout:
      return read(memory_.layout, window);
    case Command::kWriteColours:
      return write(memory_.colours);
  }
  // Reached for a command byte that matches no case.
  return refuse();
}

}  // namespace simkbd
