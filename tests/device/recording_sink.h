// A main-window stand-in that records, in order, everything the device session asks of it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "device/main_window_sink.h"

namespace tarvik::testing {

class RecordingSink final : public device::MainWindowSink {
 public:
  void SendMessage(uint32_t message, uint32_t wparam) override;
  void PostMessage(uint32_t message, uint32_t wparam) override;
  void StartTimer(int timer_id, int delay_ms) override;
  void HideWindow() override { Record("hide"); }
  void SetTrayIcon(int icon) override { Record("icon " + std::to_string(icon)); }
  void ShowGBank(bool bank_b) override { Record(bank_b ? "gbank B" : "gbank A"); }
  void ShowMessage(const std::string& text) override { Record("message " + text); }
  void WaitUntilInitialised() override;

  // Tests that check the wait for initialisation start with it cleared.
  void ClearInitialised();
  void SetInitialised();
  // Returns once some thread waits in WaitUntilInitialised.
  void WaitForWaiter();
  std::vector<std::string> events() const;
  void Clear();

 private:
  void Record(std::string event);

  mutable std::mutex mutex_;
  std::condition_variable initialised_changed_;
  bool initialised_ = true;
  int waiters_ = 0;
  std::vector<std::string> events_;
};

}  // namespace tarvik::testing
