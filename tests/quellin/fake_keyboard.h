// A scripted simulated keyboard: the device socket's server side, driven step by step by a
// test. Messages are built byte by byte here, independently of the library's own encoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellin::testing {

struct RawMessage {
  uint8_t magic = 0;
  uint8_t type = 0;
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> payload;
};

class FakeKeyboard {
 public:
  explicit FakeKeyboard(std::string path);  // binds and listens
  ~FakeKeyboard();
  FakeKeyboard(const FakeKeyboard&) = delete;
  FakeKeyboard& operator=(const FakeKeyboard&) = delete;

  bool listening() const { return listen_fd_ >= 0; }
  // Takes the next connection (closing the one before). False on timeout.
  bool Accept(int timeout_ms = 3000);
  void Hangup();

  void SendRaw(const std::vector<uint8_t>& bytes);
  void SendHello(bool present, uint16_t vendor_id = 0x0C45, uint16_t product_id = 0x2F8A);
  void SendPresence(bool present);
  void SendInput(uint16_t usage_page, uint16_t usage, const std::vector<uint8_t>& report);

  // One whole message from the library, or nothing within the timeout.
  std::optional<RawMessage> Receive(int timeout_ms = 2000);
  // True when the library closed the connection within the timeout.
  bool PeerClosed(int timeout_ms = 2000);

 private:
  bool ReadExactly(uint8_t* out, std::size_t size, int timeout_ms);

  std::string path_;
  int listen_fd_ = -1;
  int fd_ = -1;
};

}  // namespace quellin::testing
