// Internal to src/text: the texts of the slots. Filled on the UI thread at start-up and read
// from any thread afterwards, so every access takes the lock.
#pragma once

#include <QString>
#include <cstddef>
#include <shared_mutex>
#include <vector>

namespace tarvik::text {

class SlotStore {
 public:
  SlotStore();
  QString Get(std::size_t slot) const;
  void Set(std::size_t slot, const QString& text);
  void Reset();

 private:
  mutable std::shared_mutex mutex_;
  std::vector<QString> texts_;
};

SlotStore& Slots();

}  // namespace tarvik::text
