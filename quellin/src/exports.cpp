// The twelve C exports: argument checks, check-value verification, then the running library.
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "backend.h"
#include "check.h"
#include "diagnostics.h"
#include "library.h"
#include "quellin/quellin.h"
#include "selector.h"

// Gives each export C linkage and default symbol visibility, so the twelve entry points keep
// unmangled names that the loading program can resolve by name.
#define QUELLIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using quellin::Library;

// The header's limit on a report, report id included: lengths 1 to 64 pass ReportLengthOk, so 65
// or 0 is refused.
constexpr uint32_t kMaxReport = 64;

std::mutex g_lifecycle_mutex;  // serialises Init and End
std::mutex g_current_mutex;    // guards g_current only, never held across a call
// Each call takes its own copy through Current, so a library that End has taken out stays alive
// until every call already holding it returns.
std::shared_ptr<Library> g_current;

std::shared_ptr<Library> Current() {
  std::lock_guard lock(g_current_mutex);
  return g_current;
}

// Null id_out is allowed; otherwise a refused call leaves 0 there, never an earlier call's id.
void ClearId(uint32_t* id_out) {
  if (id_out != nullptr) *id_out = 0;
}

bool ReportLengthOk(const uint8_t* data, uint32_t length) {
  return data != nullptr && length > 0 && length <= kMaxReport;
}

// The common gate of the checked calls: a usable selector and a matching check value.
bool Accept(const QuellinUnitSelector* selector, QuellinCallback callback, uint32_t tag,
            std::span<const uint8_t> checked_data, uint32_t check) {
  // The selector is checked first because the check value is computed over its 16 bytes.
  if (selector == nullptr || !quellin::SelectorIsValid(*selector)) {
    quellin::Log(quellin::kLogErrors, "refused: no or invalid unit selector");
    return false;
  }
  if (!quellin::CheckMatches(*selector, callback, tag, checked_data, check)) {
    quellin::Log(quellin::kLogErrors, "refused: wrong check value");
    return false;
  }
  return true;
}

// The gate of the calls that carry a report: ids cleared, the report's length and the check
// value (over the report) verified. Empty when the call is refused.
std::optional<std::span<const uint8_t>> AcceptReport(const QuellinUnitSelector* selector,
                                                     QuellinCallback callback, uint32_t tag,
                                                     const uint8_t* data, uint32_t length,
                                                     uint32_t check, uint32_t* id_out) {
  // Cleared before any check, so a call refused for its length also leaves 0.
  ClearId(id_out);
  if (!ReportLengthOk(data, length)) return std::nullopt;
  const std::span<const uint8_t> report(data, length);
  // Here the check value covers every byte of the report, e.g. all 64 for a full-length report.
  if (!Accept(selector, callback, tag, report, check)) return std::nullopt;
  return report;
}

}  // namespace

QUELLIN_EXPORT int QUELLIN_CALL Debug(int level) {
  return quellin::SetDebugLevel(level);
}

QUELLIN_EXPORT int QUELLIN_CALL Init(int flags) {
  // Any nonzero flags are refused before the backend is even looked at.
  if (flags != 0) return 0;
  // End holds the lifecycle lock while it waits for the callback thread, so a callback must
  // not take it; it can only be told whether the library runs.
  if (quellin::OnAnyCallbackThread()) return Current() ? 1 : 0;
  std::lock_guard lifecycle(g_lifecycle_mutex);
  // Under the lifecycle lock, a second or concurrent Init finds the running library and returns 1
  // without building another.
  if (Current()) return 1;
  std::unique_ptr<quellin::Backend> backend = quellin::MakeBackendFromEnvironment();
  if (!backend) {
    quellin::Log(quellin::kLogErrors, "unknown QUELLIN_BACKEND");
    return 0;
  }
  auto library = std::make_shared<Library>(std::move(backend));
  // On a failed start the new library is dropped here and g_current stays empty, so later calls
  // keep returning 0.
  if (!library->Start()) return 0;
  std::lock_guard lock(g_current_mutex);
  // Published only after Start succeeded, so no call reaches a library whose backend is not
  // running.
  g_current = std::move(library);
  return 1;
}

QUELLIN_EXPORT int QUELLIN_CALL End(void) {
  // Stopping waits for the callback thread, which cannot wait for itself.
  if (quellin::OnAnyCallbackThread()) return 0;
  std::lock_guard lifecycle(g_lifecycle_mutex);
  std::shared_ptr<Library> library;
  {
    std::lock_guard lock(g_current_mutex);
    // Taking g_current out first makes every later call find no library and return 0 while Stop
    // runs.
    library = std::move(g_current);
  }
  // Not under g_current_mutex: a callback still running may call in and must get an answer.
  if (library) library->Stop();
  return 1;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestGetDeviceCount(const QuellinUnitSelector* selector,
                                                      QuellinCallback callback, uint32_t tag,
                                                      uint32_t check, uint32_t* id_out) {
  ClearId(id_out);
  // This call takes no callback or tag; any nonzero value is refused before the check value is
  // looked at.
  if (callback != nullptr || tag != 0) return 0;
  // The check value covers only selector, callback and tag, with no data bytes.
  if (!Accept(selector, callback, tag, {}, check)) return 0;
  const auto library = Current();
  return library ? library->DeviceCount(*selector) : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL DeleteRequestFromUnitId(uint32_t id) {
  const auto library = Current();
  // Without a running library nothing can be cancelled, so the answer is 0.
  return library && library->Cancel(id) ? 1 : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL DeleteRequestFromHandle(QuellinCallback callback) {
  const auto library = Current();
  return library ? library->CancelCallback(callback) : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestWrite(const QuellinUnitSelector* selector,
                                             QuellinCallback callback, uint32_t tag,
                                             const uint8_t* data, uint32_t length, uint32_t check,
                                             uint32_t* id_out) {
  // The report is accepted before the library is fetched, so a refused call clears *id_out whether
  // or not Init ran.
  const auto report = AcceptReport(selector, callback, tag, data, length, check, id_out);
  const auto library = Current();
  // false sends to every matching collection; RequestWriteOne passes true for the first only.
  return report && library ? library->Write(*selector, *report, false) : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestWriteOne(const QuellinUnitSelector* selector,
                                                QuellinCallback callback, uint32_t tag,
                                                const uint8_t* data, uint32_t length,
                                                uint32_t check, uint32_t* id_out) {
  const auto report = AcceptReport(selector, callback, tag, data, length, check, id_out);
  const auto library = Current();
  return report && library ? library->Write(*selector, *report, true) : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestStatusWrite(const QuellinUnitSelector* selector,
                                                   QuellinCallback callback, uint32_t tag,
                                                   const uint8_t* data, uint32_t length,
                                                   uint32_t check, uint32_t* id_out) {
  const auto report = AcceptReport(selector, callback, tag, data, length, check, id_out);
  const auto library = Current();
  if (!report || !library) return 0;
  uint32_t id = 0;
  // The id comes from WriteStanding and is handed out only for an accepted call; a refused one
  // leaves *id_out at 0.
  const int sent = library->WriteStanding(*selector, *report, id);
  if (id_out != nullptr) *id_out = id;
  return sent;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestStatusGet(const QuellinUnitSelector* selector,
                                                 QuellinCallback callback, uint32_t tag,
                                                 uint8_t* data, uint32_t length, uint32_t check,
                                                 uint32_t* id_out) {
  ClearId(id_out);
  if (!ReportLengthOk(data, length)) return 0;
  // Only data[0], the report id, is checked, since the rest of data is overwritten by the report
  // read.
  if (!Accept(selector, callback, tag, std::span<const uint8_t>(data, 1), check)) return 0;
  const auto library = Current();
  return library ? library->GetFeature(*selector, std::span<uint8_t>(data, length)) : 0;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestAsyncRead(const QuellinUnitSelector* selector,
                                                 QuellinCallback callback, uint32_t tag,
                                                 uint32_t check, uint32_t* id_out) {
  ClearId(id_out);
  // A standing registration without a callback could deliver nothing, so it is refused.
  if (callback == nullptr) return 0;
  if (!Accept(selector, callback, tag, {}, check)) return 0;
  const auto library = Current();
  if (!library) return 0;
  // Register's id goes to *id_out; the call itself returns 1 for every accepted registration with
  // a running library.
  const uint32_t id = library->Register(*selector, callback, tag);
  if (id_out != nullptr) *id_out = id;
  return 1;
}

QUELLIN_EXPORT int QUELLIN_CALL RequestStatusSetFeature(const QuellinUnitSelector* selector,
                                                        QuellinCallback callback, uint32_t tag,
                                                        const uint8_t* data, uint32_t length,
                                                        uint32_t check, uint32_t* id_out) {
  const auto report = AcceptReport(selector, callback, tag, data, length, check, id_out);
  const auto library = Current();
  // Returns the number of collections the feature report went to, 0 when refused or without a
  // library.
  return report && library ? library->SendFeature(*selector, *report) : 0;
}
