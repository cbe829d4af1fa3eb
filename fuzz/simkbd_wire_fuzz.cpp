// What a host can send the simulated keyboard: the device socket's byte stream (split into
// messages, command frames run against the firmware) and the control socket's lines, each
// fed in chunks of a size the input chooses. The memory file's reader is fuzzed alongside.
//
// Input: byte 0 picks the reader (0 device, 1 control, 2 memory file), byte 1 the chunk size
// less one, the rest is what arrives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "simkbd/control.h"
#include "simkbd/device_stream.h"
#include "simkbd/keyboard.h"
#include "simkbd/memory_file.h"

namespace {

using namespace simkbd;

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool WellFormed(const Memory& memory) {
  return memory.macros.size() == memory.MacroBytes();
}

// Every reply on the command channel is a whole, sealed frame.
class CheckingPeer final : public Transport, public MemoryStore {
 public:
  void SendReport(ConnectionId, Collection collection, std::vector<uint8_t> report,
                  Clock::time_point) override {
    if (collection.usage_page != tarvik::device::kCommandChannel.usage_page) return;
    Require(report.size() == kFrameBytes && report[0] == kCommandReportId);
    Frame frame;
    std::copy(report.begin(), report.end(), frame.begin());
    Require(StoredChecksum(frame) == FrameChecksum(frame));
  }
  void SendPresence(bool) override {}
  bool Save(const Memory& memory) override {
    Require(WellFormed(memory));
    return true;
  }
};

void FeedDevice(std::span<const uint8_t> bytes, std::size_t chunk) {
  CheckingPeer peer;
  SimKeyboard keyboard(peer, Memory::Defaults(), peer);
  DeviceStreamReader reader;
  for (std::size_t at = 0; at < bytes.size() && !reader.broken(); at += chunk) {
    reader.Append(bytes.subspan(at, std::min(chunk, bytes.size() - at)));
    while (auto message = reader.Next()) {
      Require(message->payload.size() <= kMaxPayload);
      if (message->type != WireType::kOutput) continue;
      keyboard.OnOutputReport(1, {message->usage_page, message->usage}, message->payload,
                              Clock::now());
      Require(WellFormed(keyboard.memory()));
    }
    Require(reader.pending() < kHeaderSize + kMaxPayload);
  }
}

void FeedControl(std::span<const uint8_t> bytes, std::size_t chunk) {
  CheckingPeer peer;
  SimKeyboard keyboard(peer, Memory::Defaults(), peer);
  ControlLineReader reader;
  // A frame after each command, so that armed faults and unplugs meet the command channel.
  Frame write{kCommandReportId, 0, 0, static_cast<uint8_t>(Command::kWriteKeyTable), 1};
  SealFrame(write);
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    const auto part = bytes.subspan(at, std::min(chunk, bytes.size() - at));
    reader.Append(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
    while (auto input = reader.Next()) {
      if (input->too_long) continue;
      Require(input->line.size() <= kMaxControlLine);
      const std::string reply = RunControlCommand(keyboard, input->line);
      Require(reply.starts_with("ok") || reply.starts_with("error "));
      Require(reply.find('\n') == std::string::npos);
      keyboard.OnOutputReport(1, tarvik::device::kCommandChannel, write, Clock::now());
    }
  }
}

// A memory file that loads settles: written back and read again, it gives the same bytes.
void ReadMemoryFile(std::span<const uint8_t> bytes) {
  Memory memory;
  if (DecodeMemoryFile(bytes, memory).result != LoadResult::kLoaded) return;
  Require(WellFormed(memory));
  const std::vector<uint8_t> written = EncodeMemoryFile(memory);
  Memory again;
  Require(DecodeMemoryFile(written, again).result == LoadResult::kLoaded);
  Require(EncodeMemoryFile(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::span<const uint8_t> bytes(data + 2, size - 2);
  const std::size_t chunk = std::size_t{data[1]} + 1;
  switch (data[0] % 3) {
    case 0:
      FeedDevice(bytes, chunk);
      break;
    case 1:
      FeedControl(bytes, chunk);
      break;
    default:
      ReadMemoryFile(bytes);
      break;
  }
  return 0;
}
