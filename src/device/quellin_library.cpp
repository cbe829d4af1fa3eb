/*
 * Adapts the libQuellin.so C interface to ServiceLibrary. LoadQuellin opens the library, fills an
 * Exports table through Resolve and calls Init, then wraps the table in a QuellinLibrary. Every
 * registration and status write hands the library the same Trampoline, which reads the current
 * handler from g_handler and passes it an unpacked Notification. SetHandler and the destructor
 * change that global.
 */
#include "device/quellin_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "quellin/check_value.h"

namespace tarvik::device {
namespace {

// The twelve exports; every one must resolve even though only some are called.
struct Exports {
  decltype(&::Debug) debug = nullptr;
  decltype(&::Init) init = nullptr;
  decltype(&::End) end = nullptr;
  decltype(&::RequestGetDeviceCount) get_device_count = nullptr;
  decltype(&::DeleteRequestFromUnitId) delete_from_unit_id = nullptr;
  decltype(&::DeleteRequestFromHandle) delete_from_handle = nullptr;
  decltype(&::RequestWrite) write = nullptr;
  decltype(&::RequestWriteOne) write_one = nullptr;
  decltype(&::RequestStatusWrite) status_write = nullptr;
  decltype(&::RequestStatusGet) status_get = nullptr;
  decltype(&::RequestAsyncRead) async_read = nullptr;
  decltype(&::RequestStatusSetFeature) status_set_feature = nullptr;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& out, std::string& missing) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  // Every name is looked up even after one has failed, but missing keeps only the first failure,
  // and that is the one reported.
  if (out == nullptr && missing.empty()) missing = name;
  return out != nullptr;
}

QuellinUnitSelector SelectorFor(Collection collection) {
  // Selects by the keyboard's vendor and product ids plus the collection's usage page and usage.
  return QuellinUnitSelector{QUELLIN_MATCH_ALL,     kVendorId,        kProductId,
                             collection.usage_page, collection.usage, 0};
}

// Atomic because the library's callback thread reads it while SetHandler and the destructor store
// into it from other threads.
std::atomic<NotificationHandler*> g_handler{nullptr};

// Unpacks the library's records; anything malformed is dropped rather than followed.
int QUELLIN_CALL Trampoline(const QuellinNotification* record) {
  NotificationHandler* handler = g_handler.load();
  // Every path returns 1, whether the record is delivered or dropped.
  if (handler == nullptr || record == nullptr || record->request == nullptr) return 1;
  const QuellinRequestRecord& request = *record->request;
  Notification notification{
      static_cast<NotificationKind>(record->kind), request.tag, request.count, {}};
  if (record->kind == QUELLIN_KIND_DATA) {
    if (request.data == nullptr) return 1;
    // The span points into the library's record, so the handler must copy whatever it keeps.
    notification.report = std::span<const uint8_t>(request.data, request.count);
  } else if (record->kind != QUELLIN_KIND_DEVICE_COUNT) {
    // Kinds other than data and device count are dropped. A device-count notification reaches the
    // handler with an empty report.
    return 1;
  }
  handler->OnNotification(notification);
  return 1;
}

class QuellinLibrary final : public ServiceLibrary {
 public:
  explicit QuellinLibrary(const Exports& exports) : api_(exports) {}
  // The library's threads are stopped before the process tears down its globals.
  ~QuellinLibrary() override {
    // The handler is cleared before End, so a record delivered while the library shuts down is
    // dropped in Trampoline.
    g_handler.store(nullptr);
    api_.end();
  }

  void SetHandler(NotificationHandler* handler) override { g_handler.store(handler); }

  int DeviceCount(Collection collection) override {
    const QuellinUnitSelector selector = SelectorFor(collection);
    // The check value is built from the same selector, callback, tag or data that the call itself
    // gets, so changing an argument means changing both places.
    return api_.get_device_count(&selector, nullptr, 0, quellin::CheckValue(selector, nullptr, 0),
                                 nullptr);
  }

  int WriteOne(Collection collection, std::span<const uint8_t> report) override {
    const QuellinUnitSelector selector = SelectorFor(collection);
    return api_.write_one(&selector, nullptr, 0, report.data(),
                          static_cast<uint32_t>(report.size()),
                          quellin::CheckValue(selector, nullptr, 0, report), nullptr);
  }

  uint32_t Register(Collection collection, uint32_t tag, uint32_t previous_id) override {
    // The previous registration is cancelled first, so a refused new one leaves none in place.
    api_.delete_from_unit_id(previous_id);
    const QuellinUnitSelector selector = SelectorFor(collection);
    uint32_t id = 0;
    // A result of 0 or less counts as a refusal and gives id 0.
    if (api_.async_read(&selector, &Trampoline, tag,
                        quellin::CheckValue(selector, &Trampoline, tag), &id) <= 0) {
      return 0;
    }
    return id;
  }

  // The library waits for a running callback of the registration before it returns.
  void Cancel(uint32_t id) override { api_.delete_from_unit_id(id); }

  uint32_t WriteStatus(Collection collection, uint32_t tag, std::span<const uint8_t> data,
                       uint32_t previous_id) override {
    api_.delete_from_unit_id(previous_id);
    const QuellinUnitSelector selector = SelectorFor(collection);
    uint32_t id = 0;
    // The new id is whatever the library wrote into id; it stays 0 when the library wrote nothing.
    api_.status_write(&selector, &Trampoline, tag, data.data(), static_cast<uint32_t>(data.size()),
                      quellin::CheckValue(selector, &Trampoline, tag, data), &id);
    return id;
  }

 private:
  Exports api_;
};

}  // namespace

LoadResult LoadQuellin(const std::string& folder) {
  // RTLD_NOW resolves the library's own symbols at load time, and RTLD_LOCAL keeps them out of the
  // global symbol scope.
  const std::string path = folder + "/libQuellin.so";
  // Never unloaded: its threads may outlive any object of ours.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, "cannot load " + path};

  Exports api;
  std::string missing;
  Resolve(handle, "Debug", api.debug, missing);
  Resolve(handle, "Init", api.init, missing);
  Resolve(handle, "End", api.end, missing);
  Resolve(handle, "RequestGetDeviceCount", api.get_device_count, missing);
  Resolve(handle, "DeleteRequestFromUnitId", api.delete_from_unit_id, missing);
  Resolve(handle, "DeleteRequestFromHandle", api.delete_from_handle, missing);
  Resolve(handle, "RequestWrite", api.write, missing);
  Resolve(handle, "RequestWriteOne", api.write_one, missing);
  Resolve(handle, "RequestStatusWrite", api.status_write, missing);
  Resolve(handle, "RequestStatusGet", api.status_get, missing);
  Resolve(handle, "RequestAsyncRead", api.async_read, missing);
  Resolve(handle, "RequestStatusSetFeature", api.status_set_feature, missing);
  if (!missing.empty()) return {nullptr, path + " lacks the export " + missing};

  // Init runs only after all twelve exports have resolved. The table is then copied into the
  // QuellinLibrary, whose destructor calls End.
  if (api.init(0) <= 0) return {nullptr, "the device library could not start (Init failed)"};
  return {std::make_unique<QuellinLibrary>(api), {}};
}

}  // namespace tarvik::device
