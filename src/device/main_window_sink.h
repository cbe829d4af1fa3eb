// How the device session reaches the main window, which lives on the user-interface thread.
// The window implements it with its message queue; tests record the calls.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik::device {

// Messages and their wParam tags.
inline constexpr uint32_t kMsgKeyboardGone = 0x4753;     // sent, wParam 0
inline constexpr uint32_t kMsgKeyboardPresent = 0x5452;  // sent, wParam kTagProf
inline constexpr uint32_t kMsgOpen = 0x5350;             // posted, wParam kTagOpen
inline constexpr uint32_t kMsgGBankChanged = 0x5045;     // sent, wParam kTagGBank
inline constexpr uint32_t kTagProf = 0x50524F46;         // 'PROF'
inline constexpr uint32_t kTagOpen = 0x4F50454E;         // 'OPEN'
inline constexpr uint32_t kTagGBank = 0x004C4544;        // "DEL\0"

// The one-shot timer that re-reads the lighting state.
inline constexpr int kTimerLightingReread = 1051;

// Notification-area icons.
inline constexpr int kIconNoKeyboard = 128;
inline constexpr int kIconKeyboard = 141;
inline constexpr int kIconMacroPlaying = 142;

class MainWindowSink {
 public:
  virtual ~MainWindowSink() = default;

  // Runs the window's handler and returns when it is done (from any thread).
  virtual void SendMessage(uint32_t message, uint32_t wparam) = 0;
  // Queues the message for the window and returns at once.
  virtual void PostMessage(uint32_t message, uint32_t wparam) = 0;
  virtual void StartTimer(int timer_id, int delay_ms) = 0;
  virtual void HideWindow() = 0;
  virtual void SetTrayIcon(int icon) = 0;
  // Nine G button captions ("A1".."A5" or "B1".."B5", then four empty) and the LOCK_AB
  // indicator's "on" pictures in bank B, "off" in bank A.
  virtual void ShowGBank(bool bank_b) = 0;
  // A message box with one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Blocks until the window has finished its initialisation.
  virtual void WaitUntilInitialised() = 0;
};

}  // namespace tarvik::device
