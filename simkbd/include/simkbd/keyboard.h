// The simulated keyboard as the host sees it: presence, the command channel with its
// latency and faults, notifications, and the memory behind them. Runs on the server's
// event thread only; the server delivers reports in and carries reports out.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/keyboard_ids.h"
#include "simkbd/fault_plan.h"
#include "simkbd/memory.h"
#include "simkbd/memory_store.h"
#include "simkbd/protocol.h"

namespace simkbd {

using Clock = std::chrono::steady_clock;
using Collection = tarvik::device::Collection;
using ConnectionId = uint64_t;
inline constexpr ConnectionId kEveryConnection = 0;

class Transport {
 public:
  // Sends an input report on the collection at the given time to one connection, or to every
  // connection open at that time (kEveryConnection).
  virtual void SendReport(ConnectionId to, Collection collection, std::vector<uint8_t> report,
                          Clock::time_point at) = 0;
  // Tells every connection at once; when unplugging, input reports not yet sent are lost
  // with the cable.
  virtual void SendPresence(bool present) = 0;

 protected:
  ~Transport() = default;
};

enum class GBankPress { kPressed, kUnplugged, kNotSaved };

class SimKeyboard {
 public:
  SimKeyboard(Transport& transport, Memory memory, MemoryStore& store);

  bool present() const { return present_; }
  void OnOutputReport(ConnectionId from, Collection collection, std::span<const uint8_t> report,
                      Clock::time_point arrived);
  // A host that goes away in the middle of a group will not finish it; keep its writes.
  void OnConnectionClosed();

  void Plug();
  void Unplug();
  // Both fail while unplugged: a keyboard off the bus sends nothing.
  [[nodiscard]] GBankPress PressGBank();
  [[nodiscard]] bool Notify(uint16_t code);

  void set_latency(std::chrono::milliseconds latency) { latency_ = latency; }
  FaultPlan& faults() { return faults_; }
  const Memory& memory() const { return memory_; }
  // "ok present=.. frames=.. latency=.. gbank=.. indicator=.."
  std::string Status() const;
  // Keeps the memory in its store; false when that failed.
  [[nodiscard]] bool SaveNow();

 private:
  void HandleCommandFrame(ConnectionId from, std::span<const uint8_t> report,
                          Clock::time_point arrived);

  Transport& transport_;
  Memory memory_;
  Firmware firmware_;
  MemoryStore& store_;
  FaultPlan faults_;
  bool present_ = true;
  uint64_t frames_ = 0;
  std::chrono::milliseconds latency_{1};
  std::optional<std::vector<uint8_t>> indicator_;
};

}  // namespace simkbd
