// What the device link needs from the device service library, with the library's C records
// already unpacked. QuellinLibrary implements it over libQuellin.so; tests implement it to
// script the keyboard frame by frame.
#pragma once

#include <cstdint>
#include <span>

#include "device/keyboard_ids.h"

namespace tarvik::device {

// Tags under which registrations and status writes are made.
inline constexpr uint32_t kTagControl = 0x4354524C;    // 'CTRL': command channel
inline constexpr uint32_t kTagConsumer = 0x434F4E53;   // 'CONS': consumer notifications
inline constexpr uint32_t kTagIndicator = 0x004C4544;  // "DEL\0": indicator status

enum class NotificationKind : uint32_t { kDeviceCount = 0, kData = 1 };

struct Notification {
  NotificationKind kind;
  uint32_t tag;
  uint32_t count;                   // kData: report bytes; kDeviceCount: devices present now
  std::span<const uint8_t> report;  // kData only; valid during the call
};

class NotificationHandler {
 public:
  virtual ~NotificationHandler() = default;
  // Runs on the library's callback thread.
  virtual void OnNotification(const Notification& notification) = 0;
};

class ServiceLibrary {
 public:
  virtual ~ServiceLibrary() = default;

  // The one handler that every registration's notifications reach (null: dropped).
  virtual void SetHandler(NotificationHandler* handler) = 0;
  // Number of keyboards with this collection present.
  virtual int DeviceCount(Collection collection) = 0;
  // Sends one output report; > 0 when sent.
  [[nodiscard]] virtual int WriteOne(Collection collection, std::span<const uint8_t> report) = 0;
  // Cancels previous_id (0: none), then registers for input reports and device-count changes
  // under tag. Returns the new id, or 0 when the library refused the registration.
  [[nodiscard]] virtual uint32_t Register(Collection collection, uint32_t tag,
                                          uint32_t previous_id) = 0;
  // Cancels a registration (0: none). When it returns, no callback of that registration is
  // running or will run, unless it was called from a callback itself.
  virtual void Cancel(uint32_t id) = 0;
  // Cancels previous_id, then makes a standing status write. Returns the new id (0: refused).
  [[nodiscard]] virtual uint32_t WriteStatus(Collection collection, uint32_t tag,
                                             std::span<const uint8_t> data,
                                             uint32_t previous_id) = 0;
};

}  // namespace tarvik::device
