// The running library: one backend, the standing requests and the callback thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "backend.h"
#include "dispatcher.h"
#include "quellin/quellin.h"
#include "registry.h"
#include "trace_file.h"

namespace quellin {

class Library final : public BackendEvents {
 public:
  explicit Library(std::unique_ptr<Backend> backend);
  ~Library() override;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  [[nodiscard]] bool Start();
  void Stop();
  bool OnCallbackThread() const { return dispatcher_.OnDispatcherThread(); }

  [[nodiscard]] int DeviceCount(const QuellinUnitSelector& selector) const;
  // Sends to every matching collection, or only the first; returns how many got it.
  [[nodiscard]] int Write(const QuellinUnitSelector& selector, std::span<const uint8_t> report,
                          bool first_only);
  // Returns how many got it now; id gets the standing write's id.
  [[nodiscard]] int WriteStanding(const QuellinUnitSelector& selector,
                                  std::span<const uint8_t> report, uint32_t& id);
  [[nodiscard]] int SendFeature(const QuellinUnitSelector& selector,
                                std::span<const uint8_t> report);
  [[nodiscard]] int GetFeature(const QuellinUnitSelector& selector, std::span<uint8_t> report);
  [[nodiscard]] uint32_t Register(const QuellinUnitSelector& selector, QuellinCallback callback,
                                  uint32_t tag);
  // Cancelling returns once no callback of the cancelled registrations runs and none is still
  // to come, except on the callback thread, where the running callback is the caller.
  [[nodiscard]] bool Cancel(uint32_t id);
  [[nodiscard]] int CancelCallback(QuellinCallback callback);

  // BackendEvents
  void CollectionsChanged(std::vector<Collection> collections) override;
  void InputReport(const Collection& collection, std::span<const uint8_t> report) override;

 private:
  std::vector<Collection> Collections() const;
  std::vector<Collection> Matching(const QuellinUnitSelector& selector) const;
  bool Send(const Collection& collection, std::span<const uint8_t> report);
  // Says why a transfer failed, in the diagnostics and in the trace.
  void NoteFailure(const char* what, const Collection& collection, std::span<const uint8_t> report,
                   int error);
  void UpdateInputInterest();  // with change_mutex_ held

  std::unique_ptr<Backend> backend_;
  Registry registry_;
  Dispatcher dispatcher_;
  TraceFile trace_;

  // Held while the set of collections changes and while standing requests are added, so a
  // new request and a plug event never miss (or double) each other.
  std::mutex change_mutex_;
  mutable std::mutex collections_mutex_;
  std::vector<Collection> collections_;
};

}  // namespace quellin
