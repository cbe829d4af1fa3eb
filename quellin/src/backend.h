// What the library needs from a transport: the collections present now, input reports as they
// arrive, and output and feature reports.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "collection.h"

namespace quellin {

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
  virtual bool Start(BackendEvents* events) = 0;
  // Stops every thread; no event is reported afterwards.
  virtual void Stop() = 0;

  virtual bool WriteOutput(const Collection& collection, std::span<const uint8_t> report) = 0;
  virtual bool SendFeature(const Collection& collection, std::span<const uint8_t> report) = 0;
  // report[0] holds the report id on entry. Returns the bytes read, 0 on failure.
  virtual int GetFeature(const Collection& collection, std::span<uint8_t> report) = 0;

  // The collections whose input reports someone is registered for; a backend that has to
  // open a collection to hear from it opens these.
  virtual void SetInputInterest(std::vector<Collection> collections) { (void)collections; }
};

// The backend QUELLIN_BACKEND names (hid when unset), or null for an unknown name.
std::unique_ptr<Backend> MakeBackendFromEnvironment();

}  // namespace quellin
