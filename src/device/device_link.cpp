#include "device/device_link.h"

namespace tarvik::device {
namespace {
// True while this thread delivers a notification to a listener.
thread_local bool t_delivering = false;
}  // namespace

DeviceLink::DeviceLink(std::unique_ptr<ServiceLibrary> library, LinkTiming timing)
    : library_(std::move(library)), channel_(*library_, timing), commands_(channel_) {
  library_->SetHandler(this);
}

DeviceLink::~DeviceLink() {
  // Cancelling waits for a callback in progress, so nothing reaches this object afterwards.
  library_->Cancel(control_id_);
  library_->SetHandler(nullptr);
}

bool DeviceLink::RegisterControl() {
  control_id_ = library_->Register(kCommandChannel, kTagControl, control_id_);
  return control_id_ != 0;
}

void DeviceLink::SetListener(NotificationHandler* listener) {
  std::unique_lock lock(listener_mutex_);
  listener_ = listener;
  // A listener that takes itself away from inside a delivery cannot wait for it to end.
  if (!t_delivering) delivery_done_.wait(lock, [this] { return deliveries_ == 0; });
}

void DeviceLink::OnNotification(const Notification& notification) {
  if (notification.kind == NotificationKind::kData && notification.tag == kTagControl) {
    channel_.OnReply(notification.report);
    return;
  }
  NotificationHandler* listener = nullptr;
  {
    std::lock_guard lock(listener_mutex_);
    listener = listener_;
    if (listener == nullptr) return;
    ++deliveries_;
  }
  t_delivering = true;
  listener->OnNotification(notification);
  t_delivering = false;
  {
    std::lock_guard lock(listener_mutex_);
    --deliveries_;
  }
  delivery_done_.notify_all();
}

}  // namespace tarvik::device
