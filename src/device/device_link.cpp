#include "device/device_link.h"

namespace tarvik::device {

DeviceLink::DeviceLink(std::unique_ptr<ServiceLibrary> library, LinkTiming timing)
    : library_(std::move(library)), channel_(*library_, timing), commands_(channel_) {
  library_->SetHandler(this);
}

DeviceLink::~DeviceLink() {
  library_->SetHandler(nullptr);
}

void DeviceLink::RegisterControl() {
  control_id_ = library_->Register(kCommandChannel, kTagControl, control_id_);
}

void DeviceLink::OnNotification(const Notification& notification) {
  if (notification.kind == NotificationKind::kData && notification.tag == kTagControl) {
    channel_.OnReply(notification.report);
    return;
  }
  if (NotificationHandler* listener = listener_.load()) listener->OnNotification(notification);
}

}  // namespace tarvik::device
