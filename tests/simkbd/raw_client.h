// A bare client of the simulator's device socket for tests: frames are built and checked
// here byte by byte, independent of both the simulator's and the host's code. Waits end on
// a message or a closed socket; the time-outs only stop a test that has already failed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_process.h"

namespace tarvik::testing {

using Frame = std::array<uint8_t, 64>;
using namespace std::chrono_literals;

struct WireMessage {
  uint8_t type = 0;
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> payload;
};

inline constexpr uint16_t kCommandPage = 0xFF1C;
inline constexpr uint16_t kCommandUsage = 0x0092;

inline SimOptions WithLatency(int ms) {
  SimOptions options;
  options.latency_ms = ms;
  return options;
}

inline SimOptions WithArgs(std::vector<std::string> args) {
  SimOptions options;
  options.extra_args = std::move(args);
  return options;
}

// A request frame: report id 4, the fields, the payload, then the checksum over 3..63.
Frame MakeFrame(uint8_t command, uint8_t length = 0, uint16_t address = 0,
                std::span<const uint8_t> payload = {});
uint16_t ChecksumOf(const Frame& frame);

class RawClient {
 public:
  explicit RawClient(const std::string& socket_path);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  const WireMessage& hello() const { return hello_; }

  bool SendBytes(std::span<const uint8_t> bytes);
  bool SendOutput(uint16_t page, uint16_t usage, std::span<const uint8_t> report);
  bool SendFrame(const Frame& frame) { return SendOutput(kCommandPage, kCommandUsage, frame); }

  // The next whole message, or nullopt on time-out or a closed socket.
  std::optional<WireMessage> Receive(std::chrono::milliseconds timeout = 5000ms);
  // The next input report on the command channel, skipping anything else.
  std::optional<Frame> ReceiveReply(std::chrono::milliseconds timeout = 5000ms);
  std::optional<Frame> Transact(const Frame& request, std::chrono::milliseconds timeout = 5000ms);
  // Sends the request and checks that the very next message of any kind is its accepted reply
  // (command, length and address echoed, status 0): anything the simulator wrongly sent
  // earlier on this connection would come first.
  ::testing::AssertionResult NextMessageIsReplyTo(const Frame& request);
  // True when the simulator closes this connection within the time.
  bool ClosedByPeer(std::chrono::milliseconds timeout = 5000ms);

 private:
  bool ReadExactly(uint8_t* into, std::size_t size, std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  WireMessage hello_;
};

// Reads `total` bytes of an area in 56-byte pieces with a read command; nullopt on any
// refusal or missing reply.
std::optional<std::vector<uint8_t>> ReadInPieces(RawClient& client, uint8_t command, uint16_t base,
                                                 std::size_t total);
// Writes bytes in 56-byte pieces; false on any refusal or missing reply.
bool WriteInPieces(RawClient& client, uint8_t command, uint16_t base,
                   std::span<const uint8_t> bytes);

}  // namespace tarvik::testing
