#include "text/language_texts.h"

#include <mutex>
#include <shared_mutex>

#include "platform/ini_document.h"
#include "text/language_keys.h"
#include "text/language_slots.h"
#include "text/slot_store.h"

namespace tarvik::text {

SlotStore& Slots() {
  static SlotStore store;
  return store;
}

SlotStore::SlotStore() {
  texts_.reserve(SlotCount());
  for (std::size_t i = 0; i < SlotCount(); ++i)
    texts_.push_back(BuiltInTextAt(i));
}

QString SlotStore::Get(std::size_t slot) const {
  std::shared_lock lock(mutex_);
  return texts_[slot];
}

void SlotStore::Set(std::size_t slot, const QString& text) {
  std::unique_lock lock(mutex_);
  texts_[slot] = text;
}

void SlotStore::Reset() {
  std::unique_lock lock(mutex_);
  for (std::size_t i = 0; i < texts_.size(); ++i)
    texts_[i] = BuiltInTextAt(i);
}

QString Text(std::string_view key) {
  const auto slot = SlotIndex(key);
  return slot ? Slots().Get(*slot) : QString();
}

void ResetLanguageTexts() {
  Slots().Reset();
}

}  // namespace tarvik::text
