// A thread that runs queued tasks one at a time, in the order they were queued. It sleeps
// while the queue is empty.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvik::device {

class SerialWorker {
 public:
  SerialWorker();
  // Stop().
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void Post(std::function<void()> task);
  // Waits until every task queued so far has run.
  void Drain();
  // Drops the tasks not yet started, waits for the one running and ends the thread; later
  // posts are dropped. Called from a task, it does not wait for that task.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tarvik::device
