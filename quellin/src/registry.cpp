/*
 * Keeps the standing requests in two vectors under one mutex: registrations (a selector, a
 * callback and the device count last known for it) and standing writes (a selector and the bytes
 * to write). Every entry gets an id from NextRequestId, and the adders return it. Remove takes an
 * id off either list, while RemoveByCallback and IsRegistered look only at registrations. The
 * readers return copies, so callers can walk them without holding the lock.
 */
#include "registry.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quellin {

uint32_t NextRequestId() {
  static std::atomic<uint32_t> next{1};
  uint32_t id = next.fetch_add(1);
  // After the counter wraps past 2^32 fetch_add hands out 0; drawing again skips it, so with next
  // at 0 the id becomes 1.
  if (id == 0) id = next.fetch_add(1);  // 0 means "no request" to callers
  return id;
}

uint32_t Registry::AddRegistration(const QuellinUnitSelector& selector, QuellinCallback callback,
                                   uint32_t tag, int current_count) {
  // The id is drawn before locking because the counter is atomic and needs no mutex.
  const uint32_t id = NextRequestId();
  std::lock_guard lock(mutex_);
  registrations_.push_back({id, selector, callback, tag, current_count});
  return id;
}

uint32_t Registry::AddStandingWrite(const QuellinUnitSelector& selector,
                                    std::vector<uint8_t> data) {
  const uint32_t id = NextRequestId();
  std::lock_guard lock(mutex_);
  writes_.push_back({id, selector, std::move(data)});
  return id;
}

bool Registry::Remove(uint32_t id) {
  if (id == 0) return false;
  std::lock_guard lock(mutex_);
  // Ids are unique across both lists, so at most one entry goes; a changed total size shows
  // whether it did.
  const auto before = registrations_.size() + writes_.size();
  std::erase_if(registrations_, [id](const Registration& r) { return r.id == id; });
  std::erase_if(writes_, [id](const StandingWrite& w) { return w.id == id; });
  return registrations_.size() + writes_.size() != before;
}

std::vector<uint32_t> Registry::RemoveByCallback(QuellinCallback callback) {
  std::vector<uint32_t> removed;
  // A null callback removes nothing.
  if (callback == nullptr) return removed;
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const Registration& r) {
    if (r.callback != callback) return false;
    removed.push_back(r.id);
    return true;
  });
  return removed;
}

void Registry::Clear() {
  std::lock_guard lock(mutex_);
  registrations_.clear();
  writes_.clear();
}

bool Registry::IsRegistered(uint32_t id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(registrations_.begin(), registrations_.end(),
                     [id](const Registration& r) { return r.id == id; });
}

std::vector<Registration> Registry::Registrations() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

std::vector<StandingWrite> Registry::StandingWrites() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

std::optional<int> Registry::ExchangeCount(uint32_t id, int count) {
  std::lock_guard lock(mutex_);
  for (Registration& r : registrations_) {
    // std::exchange stores the new count and yields the old one in a single step under the lock.
    if (r.id == id) return std::exchange(r.last_count, count);
  }
  return std::nullopt;
}

}  // namespace quellin
