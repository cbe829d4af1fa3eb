// The service library together with the command channel that runs over it: the part of the
// device link that both the program and the command-line tool use.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "device/command_channel.h"
#include "device/keyboard_commands.h"
#include "device/service_library.h"

namespace tarvik::device {

class DeviceLink final : public NotificationHandler {
 public:
  explicit DeviceLink(std::unique_ptr<ServiceLibrary> library, LinkTiming timing = {});
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Registers 'CTRL' on the command channel (cancelling the previous registration), so that
  // replies reach the transaction. False when the library refused it: no reply would ever
  // arrive.
  [[nodiscard]] bool RegisterControl();

  // Receives every notification except command-channel replies (null: none). When it returns,
  // the previous listener is no longer being called (unless it is called from a delivery).
  void SetListener(NotificationHandler* listener);

  ServiceLibrary& library() { return *library_; }
  CommandChannel& channel() { return channel_; }
  KeyboardCommands& commands() { return commands_; }

  // Keyboards present on the command channel.
  int DeviceCount() { return library_->DeviceCount(kCommandChannel); }

  void OnNotification(const Notification& notification) override;

 private:
  std::unique_ptr<ServiceLibrary> library_;
  CommandChannel channel_;
  KeyboardCommands commands_;
  uint32_t control_id_ = 0;

  // The listener and the deliveries to it in progress, so that a listener can be taken away
  // while the library's thread may be calling it.
  std::mutex listener_mutex_;
  std::condition_variable delivery_done_;
  NotificationHandler* listener_ = nullptr;
  int deliveries_ = 0;
};

}  // namespace tarvik::device
