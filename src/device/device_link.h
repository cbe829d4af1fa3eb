// The service library together with the command channel that runs over it: the part of the
// device link that both the program and the command-line tool use.
#pragma once

#include <atomic>
#include <memory>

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
  // replies reach the transaction.
  void RegisterControl();

  // Receives every notification except command-channel replies (null: none).
  void SetListener(NotificationHandler* listener) { listener_.store(listener); }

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
  std::atomic<NotificationHandler*> listener_{nullptr};
};

}  // namespace tarvik::device
