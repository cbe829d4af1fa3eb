// libQuellin.so as the program sees it: loaded with dlopen from the binary folder, all twelve
// exports resolved by name.
#pragma once

#include <dlfcn.h>

#include <string>

#include "quellin/check_value.h"
#include "quellin/quellin.h"
#include "support/sim_process.h"

namespace quellin::testing {

// Each export pointer stays null when dlsym cannot find it. error then lists the missing names,
// separated by commas. If dlopen itself failed, error holds dlerror's text and no export is looked
// up.
struct QuellinApi {
  void* handle = nullptr;
  decltype(&::Debug) Debug = nullptr;
  decltype(&::Init) Init = nullptr;
  decltype(&::End) End = nullptr;
  decltype(&::RequestGetDeviceCount) RequestGetDeviceCount = nullptr;
  decltype(&::DeleteRequestFromUnitId) DeleteRequestFromUnitId = nullptr;
  decltype(&::DeleteRequestFromHandle) DeleteRequestFromHandle = nullptr;
  decltype(&::RequestWrite) RequestWrite = nullptr;
  decltype(&::RequestWriteOne) RequestWriteOne = nullptr;
  decltype(&::RequestStatusWrite) RequestStatusWrite = nullptr;
  decltype(&::RequestStatusGet) RequestStatusGet = nullptr;
  decltype(&::RequestAsyncRead) RequestAsyncRead = nullptr;
  decltype(&::RequestStatusSetFeature) RequestStatusSetFeature = nullptr;
  std::string error;

  // True only when the library loaded and every one of the twelve names resolved. Tests check it
  // before calling through any pointer, because a missing one is still null.
  bool complete() const { return error.empty(); }

  // Loaded once per process and never closed, as the program does.
  static const QuellinApi& Get() {
    // A function-local static, so the first Get() loads the library and every later call returns
    // the same object. If the load failed, that failure is kept for the rest of the process.
    static const QuellinApi api = Load(tarvik::testing::BinaryFolder() + "/libQuellin.so");
    return api;
  }

  static QuellinApi Load(const std::string& path) {
    QuellinApi api;
    // RTLD_NOW binds all of the library's undefined symbols during dlopen, so a library that
    // cannot link fails here rather than on its first call. RTLD_LOCAL keeps its symbols out of
    // the global lookup.
    api.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (api.handle == nullptr) {
      api.error = dlerror();
      return api;
    }
    // The auto& parameter lets one lambda cast dlsym's void* to the exact pointer type of
    // whichever member it was given. With End and RequestWrite both missing, error reads "End,
    // RequestWrite", in resolve order.
    const auto resolve = [&api](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(api.handle, name));
      if (function == nullptr) api.error += std::string(api.error.empty() ? "" : ", ") + name;
    };
    resolve(api.Debug, "Debug");
    resolve(api.Init, "Init");
    resolve(api.End, "End");
    resolve(api.RequestGetDeviceCount, "RequestGetDeviceCount");
    resolve(api.DeleteRequestFromUnitId, "DeleteRequestFromUnitId");
    resolve(api.DeleteRequestFromHandle, "DeleteRequestFromHandle");
    resolve(api.RequestWrite, "RequestWrite");
    resolve(api.RequestWriteOne, "RequestWriteOne");
    resolve(api.RequestStatusWrite, "RequestStatusWrite");
    resolve(api.RequestStatusGet, "RequestStatusGet");
    resolve(api.RequestAsyncRead, "RequestAsyncRead");
    resolve(api.RequestStatusSetFeature, "RequestStatusSetFeature");
    return api;
  }

  // Calls with the right check value, as a well-behaved caller does.
  int Count(const QuellinUnitSelector& selector) const {
    // The check value is computed over the same selector, null callback and tag 0 that the call
    // passes. Change one without the other and the library refuses the call.
    return RequestGetDeviceCount(&selector, nullptr, 0, CheckValue(selector, nullptr, 0), nullptr);
  }
  uint32_t Register(const QuellinUnitSelector& selector, QuellinCallback callback,
                    uint32_t tag) const {
    uint32_t id = 0;
    // Any result other than 1 becomes 0, so callers treat a nonzero id as a successful
    // registration.
    if (RequestAsyncRead(&selector, callback, tag, CheckValue(selector, callback, tag), &id) != 1) {
      return 0;
    }
    return id;
  }
  int WriteOne(const QuellinUnitSelector& selector, std::span<const uint8_t> data) const {
    // The size is narrowed to uint32_t. The check value also covers the data bytes, so it has to
    // be computed over exactly the span that is sent.
    return RequestWriteOne(&selector, nullptr, 0, data.data(), static_cast<uint32_t>(data.size()),
                           CheckValue(selector, nullptr, 0, data), nullptr);
  }
};

// Braced initialisation fills QuellinUnitSelector's fields in declaration order: flags, vendor,
// product, usage page, usage, then 0. The defaults name one keyboard model and require every field
// to match.
inline QuellinUnitSelector Selector(uint16_t usage_page, uint16_t usage,
                                    uint16_t vendor_id = 0x0C45, uint16_t product_id = 0x2F8A,
                                    uint32_t flags = QUELLIN_MATCH_ALL) {
  return {flags, vendor_id, product_id, usage_page, usage, 0};
}

// The three collections the simulated keyboard announces after its hello. Each of them counts 1
// when present.
inline const QuellinUnitSelector kCommandChannel = Selector(0xFF1C, 0x0092);
inline const QuellinUnitSelector kConsumer = Selector(0x000C, 0x0001);
inline const QuellinUnitSelector kIndicator = Selector(0x0008, 0x0089);

}  // namespace quellin::testing
