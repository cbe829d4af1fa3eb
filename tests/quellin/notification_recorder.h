// Test callbacks that record what libQuellin hands them, read through the raw record layout
// (byte offsets of the notification, request and buffer records) rather than the structs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "quellin/quellin.h"

namespace quellin::testing {

struct Seen {
  int callback = 0;  // which of the recorder's callbacks (1 or 2)
  uint32_t kind = 0;
  uint32_t tag = 0;
  uint32_t count = 0;
  bool data_null = true;
  bool buffer_null = true;
  bool buffer_points_at_data = false;  // the buffer record's report pointer equals data
  uint32_t buffer_length = 0;
  std::vector<uint8_t> bytes;  // count bytes from the data pointer (kind 1)
};

class Recorder {
 public:
  static Recorder& Instance();

  static int QUELLIN_CALL First(const QuellinNotification* notification);
  static int QUELLIN_CALL Second(const QuellinNotification* notification);

  void Clear();
  // Waits until at least n notifications arrived; returns all seen so far.
  // The timeout only ends a test whose notifications never come.
  std::vector<Seen> WaitFor(std::size_t n,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20));
  std::vector<Seen> Snapshot();
  // Runs inside the callback, after recording (for callbacks that call back in).
  void SetHook(std::function<void(const Seen&)> hook);

 private:
  int Record(int callback, const QuellinNotification* notification);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Seen> seen_;
  std::function<void(const Seen&)> hook_;
};

}  // namespace quellin::testing
