// The simulator's sockets and its one event thread: the device socket (wire.h messages),
// the control socket (text lines), timed delivery of replies and notifications, and the
// stop signal. Waits in ppoll(); nothing runs while nothing happens.
#pragma once

#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "simkbd/control_lines.h"
#include "simkbd/device_stream.h"
#include "simkbd/keyboard.h"
#include "simkbd/trace.h"

namespace simkbd {

class Server final : public Transport {
 public:
  Server(std::string device_path, TraceWriter& trace);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Creates both listening sockets, replacing stale socket files. Fails (false, message in
  // error) when another simulator answers on either path or a socket cannot be made.
  [[nodiscard]] bool Listen(std::string& error);
  // Serves until stop_fd (a signalfd) becomes readable.
  void Run(SimKeyboard& keyboard, int stop_fd);

  void SendReport(ConnectionId to, Collection collection, std::vector<uint8_t> report,
                  Clock::time_point at) override;
  void SendPresence(bool present) override;

 private:
  struct Connection {
    int fd = -1;
    bool control = false;
    DeviceStreamReader messages;  // device connections
    ControlLineReader lines;      // control connections
    std::string out;
    bool closing = false;  // close once the output is written
  };
  struct Scheduled {
    Clock::time_point at;
    uint64_t sequence;
    ConnectionId to;
    Collection collection;
    std::vector<uint8_t> report;
    bool operator>(const Scheduled& other) const {
      return at != other.at ? at > other.at : sequence > other.sequence;
    }
  };

  void Accept(int listen_fd, bool control);
  void ReadFrom(ConnectionId id);
  void HandleDeviceInput(ConnectionId id, std::span<const uint8_t> bytes);
  void HandleControlInput(ConnectionId id, std::string_view bytes);
  void Queue(ConnectionId id, const void* data, std::size_t size);
  void QueueWire(ConnectionId id, uint8_t type, Collection collection,
                 std::span<const uint8_t> payload);
  void Flush(ConnectionId id);
  void Close(ConnectionId id);
  void DeliverDue();
  void CloseAll();

  const std::string device_path_;
  const std::string control_path_;
  TraceWriter& trace_;
  SimKeyboard* keyboard_ = nullptr;
  int device_listener_ = -1;
  int control_listener_ = -1;
  std::map<ConnectionId, Connection> connections_;
  ConnectionId next_id_ = 1;
  std::priority_queue<Scheduled, std::vector<Scheduled>, std::greater<>> scheduled_;
  uint64_t next_sequence_ = 0;
};

}  // namespace simkbd
