// What the library needs from a transport: the collections present now, input reports as they
// arrive, and output and feature reports.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "collection.h"

namespace quellin {

// The outcome of moving one report: how many bytes moved, or why nothing did.
struct Transfer {
  int bytes = 0;
  int error = 0;  // an errno value; 0 when the transfer worked

  static Transfer Done(std::size_t moved) { return {static_cast<int>(moved), 0}; }
  static Transfer Failed(int error_number) { return {0, error_number}; }
  bool ok() const { return error == 0; }
};

// Called by a backend from its own thread, one call at a time, in the order things happen.
class BackendEvents {
 public:
  virtual ~BackendEvents() = default;
  // The complete list of collections present now; called whenever it changes.
  virtual void CollectionsChanged(std::vector<Collection> collections) = 0;
  virtual void InputReport(const Collection& collection, std::span<const uint8_t> report) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Learns the collections present now (reporting them through events before returning)
  // and starts watching. False when the backend cannot be used at all.
  [[nodiscard]] virtual bool Start(BackendEvents* events) = 0;
  // Stops every thread; no event is reported afterwards.
  virtual void Stop() = 0;

  [[nodiscard]] virtual Transfer WriteOutput(const Collection& collection,
                                             std::span<const uint8_t> report) = 0;
  [[nodiscard]] virtual Transfer SendFeature(const Collection& collection,
                                             std::span<const uint8_t> report) = 0;
  // report[0] holds the report id on entry; the bytes read replace it.
  [[nodiscard]] virtual Transfer GetFeature(const Collection& collection,
                                            std::span<uint8_t> report) = 0;

  // The collections whose input reports someone is registered for; a backend that has to
  // open a collection to hear from it opens these.
  virtual void SetInputInterest(std::vector<Collection> collections) { (void)collections; }
};

// The backend QUELLIN_BACKEND names (hid when unset), or null for an unknown name.
std::unique_ptr<Backend> MakeBackendFromEnvironment();

}  // namespace quellin
