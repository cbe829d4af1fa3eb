/*
 * Serves the device socket from the test side. The constructor binds and listens on a Unix stream
 * socket, Accept takes one connection at a time, the Send methods write hand-built frames, and
 * Receive and PeerClosed read what the library sends back. Every frame is a seven-byte header
 * followed by the payload. The header holds a first byte that Receive stores as magic, a type
 * byte, usage page and usage as little-endian 16-bit values, and a payload length byte. fd_ is -1
 * while no connection is held, and SendRaw and Receive then do nothing.
 */
#include "fake_keyboard.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace quellin::testing {

FakeKeyboard::FakeKeyboard(std::string path) : path_(std::move(path)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit sun_path with its terminator leaves listen_fd_ at -1, so listening()
  // reports false.
  if (path_.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
  ::unlink(path_.c_str());
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 4) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
}

FakeKeyboard::~FakeKeyboard() {
  Hangup();
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(path_.c_str());
  }
}

bool FakeKeyboard::Accept(int timeout_ms) {
  Hangup();
  pollfd p{listen_fd_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) != 1) return false;
  fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  return fd_ >= 0;
}

void FakeKeyboard::Hangup() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FakeKeyboard::SendRaw(const std::vector<uint8_t>& bytes) {
  if (fd_ < 0) return;
  // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE, which
  // would end the test process.
  [[maybe_unused]] const auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FakeKeyboard::SendHello(bool present, uint16_t vendor_id, uint16_t product_id) {
  SendRaw({0xA5, 'H', 0, 0, 0, 0, 5, static_cast<uint8_t>(vendor_id),
           static_cast<uint8_t>(vendor_id >> 8), static_cast<uint8_t>(product_id),
           static_cast<uint8_t>(product_id >> 8), static_cast<uint8_t>(present ? 1 : 0)});
}

void FakeKeyboard::SendPresence(bool present) {
  SendRaw({0xA5, 'P', 0, 0, 0, 0, 1, static_cast<uint8_t>(present ? 1 : 0)});
}

void FakeKeyboard::SendInput(uint16_t usage_page, uint16_t usage,
                             const std::vector<uint8_t>& report) {
  std::vector<uint8_t> message{0xA5,
                               'I',
                               static_cast<uint8_t>(usage_page),
                               static_cast<uint8_t>(usage_page >> 8),
                               static_cast<uint8_t>(usage),
                               static_cast<uint8_t>(usage >> 8),
                               static_cast<uint8_t>(report.size())};
  for (uint8_t byte : report)
    message.push_back(byte);
  SendRaw(message);
}

bool FakeKeyboard::ReadExactly(uint8_t* out, std::size_t size, int timeout_ms) {
  std::size_t got = 0;
  // recv may return fewer bytes than asked, so the loop waits again, each wait with the full
  // timeout. recv returning 0 means the library closed the connection.
  while (got < size) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) != 1) return false;
    const ssize_t n = ::recv(fd_, out + got, size - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<RawMessage> FakeKeyboard::Receive(int timeout_ms) {
  if (fd_ < 0) return std::nullopt;
  uint8_t header[7];
  if (!ReadExactly(header, sizeof header, timeout_ms)) return std::nullopt;
  RawMessage message{header[0],
                     header[1],
                     static_cast<uint16_t>(header[2] | header[3] << 8),
                     static_cast<uint16_t>(header[4] | header[5] << 8),
                     {}};
  // A zero length leaves the payload empty, and ReadExactly returns true without reading.
  message.payload.resize(header[6]);
  if (!ReadExactly(message.payload.data(), message.payload.size(), timeout_ms)) {
    return std::nullopt;
  }
  return message;
}

bool FakeKeyboard::PeerClosed(int timeout_ms) {
  if (fd_ < 0) return true;
  uint8_t byte;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) != 1) return false;
    // Bytes still arriving are discarded; only end of stream or a recv error counts as closed,
    // while a quiet timeout returns false.
    const ssize_t n = ::recv(fd_, &byte, 1, 0);
    if (n <= 0) return true;
  }
}

}  // namespace quellin::testing
