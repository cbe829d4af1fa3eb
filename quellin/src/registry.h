// The standing requests: registrations for input reports and device counts, and standing
// status writes. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "quellin/quellin.h"

namespace quellin {

struct Registration {
  uint32_t id = 0;
  QuellinUnitSelector selector{};
  QuellinCallback callback = nullptr;
  uint32_t tag = 0;
  int last_count = 0;  // the device count last reported to (or known by) the registrant
};

struct StandingWrite {
  uint32_t id = 0;
  QuellinUnitSelector selector{};
  std::vector<uint8_t> data;
};

// Ids are unique for the life of the process, so a stale id kept by a caller across End and
// Init can never cancel someone else's request.
uint32_t NextRequestId();

class Registry {
 public:
  [[nodiscard]] uint32_t AddRegistration(const QuellinUnitSelector& selector,
                                         QuellinCallback callback, uint32_t tag, int current_count);
  [[nodiscard]] uint32_t AddStandingWrite(const QuellinUnitSelector& selector,
                                          std::vector<uint8_t> data);

  [[nodiscard]] bool Remove(uint32_t id);
  // The ids of the registrations removed.
  [[nodiscard]] std::vector<uint32_t> RemoveByCallback(QuellinCallback callback);
  void Clear();
  [[nodiscard]] bool IsRegistered(uint32_t id) const;

  std::vector<Registration> Registrations() const;
  std::vector<StandingWrite> StandingWrites() const;

  // Stores a registration's new device count; returns the old one, or nothing when the
  // registration is gone.
  [[nodiscard]] std::optional<int> ExchangeCount(uint32_t id, int count);

 private:
  mutable std::mutex mutex_;
  std::vector<Registration> registrations_;
  std::vector<StandingWrite> writes_;
};

}  // namespace quellin
