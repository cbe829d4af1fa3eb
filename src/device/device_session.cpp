/*
 * Turns the keyboard's notifications into work for the main window: OnNotification sorts them on
 * the library's thread and posts the slow parts to two serial workers, which read from the
 * keyboard and call the sink. Start must run after construction and resets the cached profile and
 * indicator status before posting the first attach. The destructor cancels the registrations and
 * the listener before stopping the workers, so no new work is queued while they finish. Shared
 * state is either atomic or guarded by mutex_, and mutex_ is never held across a call to the sink.
 */
#include "device/device_session.h"

#include "device/device_result.h"

namespace tarvik::device {

DeviceSession::DeviceSession(DeviceLink& link, MainWindowSink& sink, std::atomic<bool>& auto_open)
    : link_(link), sink_(sink), auto_open_(auto_open) {}

DeviceSession::~DeviceSession() {
  uint32_t indicator_id = 0;
  {
    std::lock_guard lock(mutex_);
    indicator_id = indicator_id_;
  }
  link_.library().Cancel(consumer_id_);
  link_.library().Cancel(indicator_id);
  link_.SetListener(nullptr);
  attach_worker_.Stop();
  event_worker_.Stop();
}

bool DeviceSession::Start() {
  cached_profile_.store(-1);
  {
    std::lock_guard lock(mutex_);
    indicator_status_ = {0x05, 0x02};
    indicator_id_ = 0;
  }
  link_.SetListener(this);
  consumer_id_ = link_.library().Register(kConsumerNotifications, kTagConsumer, consumer_id_);
  // On false no attach is posted, so the session stays with no keyboard known.
  if (consumer_id_ == 0 || !link_.RegisterControl()) return false;
  const int count = link_.DeviceCount();
  // A negative count from the library is taken as no keyboard.
  const uint32_t n = count > 0 ? static_cast<uint32_t>(count) : 0;
  present_at_start_.store(n > 0);
  attach_worker_.Post([this, n] { Attach(n); });
  // With no keyboard at start, auto_open is set at once, so a later plug-in never opens the window
  // by itself. The posted Attach(0) then returns early, because last_count_ is still 0.
  if (n == 0) auto_open_.store(true);
  return true;
}

void DeviceSession::Drain() {
  attach_worker_.Drain();
  event_worker_.Drain();
}

assign::DefaultLayoutBytes DeviceSession::default_layout() const {
  std::lock_guard lock(mutex_);
  return default_layout_;
}

bool DeviceSession::g_bank_b() const {
  std::lock_guard lock(mutex_);
  // Bank B is bit 0 of the second indicator byte; the start value 0x02 has it clear, so bank A is
  // in force until the first toggle.
  return (indicator_status_[1] & 0x01) != 0;
}

std::array<uint8_t, 2> DeviceSession::indicator_status() const {
  std::lock_guard lock(mutex_);
  return indicator_status_;
}

void DeviceSession::set_layout_failure_text(std::string text) {
  std::lock_guard lock(mutex_);
  layout_failure_text_ = std::move(text);
}

void DeviceSession::WriteIndicatorStatus() {
  std::lock_guard lock(mutex_);
  indicator_id_ = link_.library().WriteStatus(kIndicatorStatus, kTagIndicator, indicator_status_,
                                              indicator_id_);
}

void DeviceSession::OnNotification(const Notification& notification) {
  if (notification.kind == NotificationKind::kDeviceCount) {
    // Only count changes of the 'CTRL' registration lead to an attach.
    if (notification.tag != kTagControl) return;
    const uint32_t n = notification.count;
    attach_worker_.Post([this, n] { Attach(n); });
    return;
  }
  if (notification.tag != kTagConsumer || notification.report.size() < 2) return;
  // Little-endian: the bytes 0x11, 0x18 give 0x1811, the macro-playing code.
  const auto code = static_cast<uint16_t>(notification.report[0] | notification.report[1] << 8);
  switch (code) {
    case kCodeGBankToggle:
      event_worker_.Post([this] { ToggleGBank(); });
      break;
    case kCodeLightingChanged:
      event_worker_.Post([this] { sink_.StartTimer(kTimerLightingReread, 0); });
      break;
    case kCodeMacroPlaying:
      event_worker_.Post([this] { sink_.SetTrayIcon(kIconMacroPlaying); });
      break;
    case kCodeMacroDone:
      // The icon is loaded when the task runs, so it follows any attach that ran in between.
      event_worker_.Post([this] { sink_.SetTrayIcon(normal_icon_.load()); });
      break;
    default:
      break;  // 0x1801..0x1804 and unknown codes: nothing to do
  }
}

void DeviceSession::Attach(uint32_t n) {
  // Repeated counts are ignored: two notifications that both say 1 run the reads only once.
  if (n == last_count_.load()) return;
  if (n == 0) {
    cached_profile_.store(-1);
    sink_.SendMessage(kMsgKeyboardGone, 0);
    sink_.HideWindow();
  } else {
    assign::DefaultLayoutBytes layout{};
    // On a failed read the previous layout stays, which at first is the compiled-in one.
    if (link_.commands().ReadDefaultLayout(layout) == kOk) {
      std::lock_guard lock(mutex_);
      default_layout_ = layout;
    } else {
      std::string text;
      {
        std::lock_guard lock(mutex_);
        text = layout_failure_text_;
      }
      sink_.ShowMessage(text);
    }
    std::array<uint8_t, kConfigBlockSize> config{};
    if (link_.commands().ReadConfigBlock(config) == kOk) {
      // Example: byte 11 = 16 gives 2048 bytes; a failed read keeps the previous capacity.
      macro_capacity_.store(static_cast<uint32_t>(config[11]) * 128);
    }
    sink_.SendMessage(kMsgKeyboardPresent, kTagProf);
  }
  sink_.WaitUntilInitialised();
  const int icon = n != 0 ? kIconKeyboard : kIconNoKeyboard;
  sink_.SetTrayIcon(icon);
  normal_icon_.store(icon);
  last_count_.store(n);
  // Only the first attach with a keyboard opens the window; after that the flag is set either way.
  if (!auto_open_.load()) {
    if (n != 0) sink_.PostMessage(kMsgOpen, kTagOpen);
    auto_open_.store(true);
  }
}

void DeviceSession::ToggleGBank() {
  bool bank_b;
  {
    std::lock_guard lock(mutex_);
    // The flip happens under the lock, and then the whole two-byte status is written as the
    // standing status.
    indicator_status_[1] ^= 0x01;
    bank_b = (indicator_status_[1] & 0x01) != 0;
  }
  WriteIndicatorStatus();
  sink_.SendMessage(kMsgGBankChanged, kTagGBank);
  sink_.ShowGBank(bank_b);
}

}  // namespace tarvik::device
