// The device session: keeps the standing registrations through which the keyboard talks
// back and turns what arrives into actions — replies for the transaction, attach and detach
// of the keyboard, and the keyboard's own reports (G bank switch, lighting changed on the
// keyboard, macro playing).
//
// Threads: notifications arrive on the library's thread, which only copies replies and
// queues work, so it never waits for the user-interface thread. Attach work runs on one
// worker, one count at a time in arrival order; the actions on the keyboard's own reports run
// on a second worker in arrival order.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "assign/default_layout.h"
#include "device/device_link.h"
#include "device/main_window_sink.h"
#include "device/serial_worker.h"

namespace tarvik::device {

// Notification codes on the consumer collection (first two report bytes, little-endian).
enum ConsumerCode : uint16_t {
  kCodeGBankToggle = 0x02FF,
  kCodeLightingChanged = 0x0401,
  kCodeMacroDone = 0x1810,
  kCodeMacroPlaying = 0x1811,
};

class DeviceSession final : private NotificationHandler {
 public:
  // auto_open: once set, the session no longer opens the main window by itself.
  DeviceSession(DeviceLink& link, MainWindowSink& sink, std::atomic<bool>& auto_open);
  // Cancels the registrations and the status write (waiting for a callback in progress),
  // drops the work not yet started and waits for the work that runs. Work may be waiting for
  // the sink, so the window makes its sink stop blocking before it destroys the session.
  ~DeviceSession() override;
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // Registers 'CONS' and 'CTRL' and starts the first attach with the present device count.
  // False when the library refused a registration: the keyboard could never answer.
  [[nodiscard]] bool Start();

  // Sends the indicator status as a standing status write, replacing the previous one.
  void WriteIndicatorStatus();

  KeyboardCommands& commands() { return link_.commands(); }
  DeviceLink& link() { return link_; }

  // A keyboard was there when Start ran: the program started with it plugged in, and its
  // first attach belongs to the start.
  bool present_at_start() const { return present_at_start_.load(); }

  // The keyboard's on-board profile as last read or written; -1 = unknown.
  int cached_device_profile() const { return cached_profile_.load(); }
  void set_cached_device_profile(int profile) { cached_profile_.store(profile); }
  // The cache itself, for the operations that read and change the on-board profile.
  std::atomic<int>& device_profile_cache() { return cached_profile_; }
  // Byte 11 of the configuration block x 128, read at attach.
  uint32_t macro_capacity() const { return macro_capacity_.load(); }
  assign::DefaultLayoutBytes default_layout() const;
  uint32_t last_device_count() const { return last_count_.load(); }
  bool g_bank_b() const;
  std::array<uint8_t, 2> indicator_status() const;
  int normal_icon() const { return normal_icon_.load(); }

  // Shown when the default layout cannot be read at attach.
  void set_layout_failure_text(std::string text);

  // Waits until all attach and notification work queued so far has run.
  void Drain();

 private:
  void OnNotification(const Notification& notification) override;
  void Attach(uint32_t count);
  void ToggleGBank();

  DeviceLink& link_;
  MainWindowSink& sink_;
  std::atomic<bool>& auto_open_;

  std::atomic<uint32_t> last_count_{0};
  std::atomic<bool> present_at_start_{false};
  std::atomic<int> cached_profile_{-1};
  std::atomic<uint32_t> macro_capacity_{0};
  std::atomic<int> normal_icon_{kIconNoKeyboard};

  mutable std::mutex mutex_;  // guards the members below
  std::array<uint8_t, 2> indicator_status_{0x05, 0x02};
  uint32_t indicator_id_ = 0;
  uint32_t consumer_id_ = 0;
  assign::DefaultLayoutBytes default_layout_ = assign::kCompiledDefaultLayout;
  std::string layout_failure_text_ = "Reads the default keyboard layout failure";

  // Last, so that they stop before the state they use goes away.
  SerialWorker attach_worker_;
  SerialWorker event_worker_;
};

}  // namespace tarvik::device
