/*
 * Builds and checks 64-byte command frames and speaks the message format of the simulator's device
 * socket: a 7-byte header (0xA5, a type byte, usage page and usage little-endian, payload length)
 * followed by the payload. The constructor connects and insists that the first message is an 'H'
 * hello; otherwise it closes the socket and connected() is false. Sending wraps frames in 'O'
 * output messages on the command page. Receiving reads through ReadExactly against one deadline,
 * and ReceiveReply and Transact keep only 64-byte 'I' reports on that page. ReadInPieces and
 * WriteInPieces split an area into runs of at most 56 bytes, the room a frame has after its 8
 * header bytes.
 */
#include "raw_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tarvik::testing {

Frame MakeFrame(uint8_t command, uint8_t length, uint16_t address,
                std::span<const uint8_t> payload) {
  // The checksum is computed last so it covers every other byte. MakeFrame(1) gives 04 01 00 01
  // followed by zeros, because the sum is 1.
  Frame frame{};
  frame[0] = 4;
  frame[3] = command;
  frame[4] = length;
  frame[5] = static_cast<uint8_t>(address);
  frame[6] = static_cast<uint8_t>(address >> 8);
  // Payload beyond 56 bytes is cut off; bytes 8..63 are all the room there is.
  std::copy_n(payload.begin(), std::min<std::size_t>(payload.size(), 56), frame.begin() + 8);
  const uint16_t sum = ChecksumOf(frame);
  frame[1] = static_cast<uint8_t>(sum);
  frame[2] = static_cast<uint8_t>(sum >> 8);
  return frame;
}

uint16_t ChecksumOf(const Frame& frame) {
  // Starts at index 3, so the report id and the checksum itself are left out. 61 bytes of at most
  // 255 sum to at most 15555, which fits in 16 bits.
  unsigned sum = 0;
  for (std::size_t i = 3; i < frame.size(); ++i)
    sum += frame[i];
  return static_cast<uint16_t>(sum);
}

RawClient::RawClient(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path too long for sun_path leaves fd_ at -1, so connected() is false and every send or
  // receive fails.
  if (socket_path.size() >= sizeof(address.sun_path)) return;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // The hello must be the first message; anything else leaves the client disconnected.
  const auto hello = Receive();
  if (hello && hello->type == 'H') {
    hello_ = *hello;
  } else {
    close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

bool RawClient::SendBytes(std::span<const uint8_t> bytes) {
  // A partial send counts as a failure.
  return fd_ >= 0 &&
         send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawClient::SendOutput(uint16_t page, uint16_t usage, std::span<const uint8_t> report) {
  std::vector<uint8_t> message = {0xA5,
                                  'O',
                                  static_cast<uint8_t>(page),
                                  static_cast<uint8_t>(page >> 8),
                                  static_cast<uint8_t>(usage),
                                  static_cast<uint8_t>(usage >> 8),
                                  static_cast<uint8_t>(report.size())};
  message.insert(message.end(), report.begin(), report.end());
  return SendBytes(message);
}

bool RawClient::ReadExactly(uint8_t* into, std::size_t size,
                            std::chrono::steady_clock::time_point deadline) {
  std::size_t done = 0;
  // Loops because a stream read may return fewer bytes than asked. The caller's deadline is shared
  // by the header and the payload, so one timeout bounds the whole message; end-of-file or an
  // error gives false.
  while (done < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd pfd{fd_, POLLIN, 0};
    if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    const ssize_t n = read(fd_, into + done, size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<WireMessage> RawClient::Receive(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  uint8_t header[7];
  if (!ReadExactly(header, sizeof header, deadline) || header[0] != 0xA5) return std::nullopt;
  WireMessage message;
  message.type = header[1];
  message.usage_page = static_cast<uint16_t>(header[2] | header[3] << 8);
  message.usage = static_cast<uint16_t>(header[4] | header[5] << 8);
  // A zero-length payload asks ReadExactly for nothing, so it succeeds at once.
  message.payload.resize(header[6]);
  if (!ReadExactly(message.payload.data(), message.payload.size(), deadline)) return std::nullopt;
  return message;
}

std::optional<Frame> RawClient::ReceiveReply(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Other messages, such as notifications, are skipped until the deadline. A negative time left
    // is clamped to 0, so the next Receive fails promptly.
    const auto message = Receive(std::max(left, 0ms));
    if (!message) return std::nullopt;
    if (message->type == 'I' && message->usage_page == kCommandPage &&
        message->usage == kCommandUsage && message->payload.size() == 64) {
      Frame frame;
      std::copy(message->payload.begin(), message->payload.end(), frame.begin());
      return frame;
    }
  }
}

std::optional<Frame> RawClient::Transact(const Frame& request, std::chrono::milliseconds timeout) {
  if (!SendFrame(request)) return std::nullopt;
  return ReceiveReply(timeout);
}

::testing::AssertionResult RawClient::NextMessageIsReplyTo(const Frame& request) {
  // Bytes 3..6 (command, length, address) must be echoed with status 0; any other message that
  // comes first fails the check.
  if (!SendFrame(request)) return ::testing::AssertionFailure() << "cannot send";
  const auto message = Receive();
  if (!message) return ::testing::AssertionFailure() << "no message at all";
  if (message->type != 'I' || message->usage_page != kCommandPage ||
      message->usage != kCommandUsage) {
    return ::testing::AssertionFailure() << "first came a message of type '" << message->type
                                         << "' on " << message->usage_page << ":" << message->usage;
  }
  const auto& reply = message->payload;
  if (reply.size() != 64 ||
      !std::equal(request.begin() + 3, request.begin() + 7, reply.begin() + 3) || reply[7] != 0) {
    return ::testing::AssertionFailure()
           << "first came another reply (command " << (reply.size() > 3 ? int{reply[3]} : -1)
           << ", status " << (reply.size() > 7 ? int{reply[7]} : -1) << ")";
  }
  return ::testing::AssertionSuccess();
}

bool RawClient::ClosedByPeer(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  uint8_t byte;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // Data that still arrives is read and thrown away. End-of-file or a read error means the peer
    // closed (true); silence until the deadline gives false.
    pollfd pfd{fd_, POLLIN, 0};
    if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    if (read(fd_, &byte, 1) <= 0) return true;
  }
}

std::optional<std::vector<uint8_t>> ReadInPieces(RawClient& client, uint8_t command, uint16_t base,
                                                 std::size_t total) {
  std::vector<uint8_t> bytes;
  // For a total of 378, the pieces start at 0, 56, ..., 336, and the last one reads 42 bytes.
  for (std::size_t offset = 0; offset < total; offset += 56) {
    const auto length = static_cast<uint8_t>(std::min<std::size_t>(56, total - offset));
    const auto reply =
        client.Transact(MakeFrame(command, length, static_cast<uint16_t>(base + offset)));
    if (!reply || (*reply)[7] != 0) return std::nullopt;
    bytes.insert(bytes.end(), reply->begin() + 8, reply->begin() + 8 + length);
  }
  return bytes;
}

bool WriteInPieces(RawClient& client, uint8_t command, uint16_t base,
                   std::span<const uint8_t> bytes) {
  // An empty span sends no frame and returns true.
  for (std::size_t offset = 0; offset < bytes.size(); offset += 56) {
    const auto length = static_cast<uint8_t>(std::min<std::size_t>(56, bytes.size() - offset));
    const auto reply = client.Transact(MakeFrame(
        command, length, static_cast<uint16_t>(base + offset), bytes.subspan(offset, length)));
    if (!reply || (*reply)[7] != 0) return false;
  }
  return true;
}

}  // namespace tarvik::testing
