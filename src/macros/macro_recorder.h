// Recording key presses and releases into the current macro of the macro editor. The dialog's
// key event filter hands every key event over in the Windows hook form; the recorder says
// whether the event is swallowed. Delays are the time between events from the clock, or a
// fixed 50 ms when the record-delay setting is off.
#pragma once

#include <QString>
#include <cstdint>

#include "macros/macro_editor.h"
#include "platform/app_settings.h"
#include "platform/monotonic_clock.h"

namespace tarvik::macros {

// The record-delay setting in the application settings ("PROFILES", value name from the
// language text MACRO_ACTION_RECORD_DELAY): "1" is on, anything else or nothing is off.
[[nodiscard]] bool ReadRecordDelay(const platform::AppSettings& settings);
// Writes "1" or "0"; true when it reached the settings.
[[nodiscard]] bool WriteRecordDelay(const platform::AppSettings& settings, bool on);

class MacroRecorder {
 public:
  // Reads the record-delay setting.
  MacroRecorder(MacroEditor& editor, const platform::MonotonicClock& clock,
                const platform::AppSettings& settings);

  bool Recording() const { return editor_.Recording(); }
  // The Record button 1020: "Record" or "Stop Record", pressed while recording.
  QString RecordCaption() const;
  bool RecordButtonPressed() const { return Recording(); }

  // Starts (only while a macro is selected) or stops. False when a start was refused.
  [[nodiscard]] bool Toggle();
  [[nodiscard]] bool Start();
  // Apply, another page and closing the dialog stop a recording first.
  void Stop();

  // The check box 1027.
  bool RecordDelay() const { return record_delay_; }
  // Turns the setting over and writes it at once; false when it could not be written (the
  // new value holds for this dialog all the same).
  [[nodiscard]] bool ToggleRecordDelay();

  // A key event seen on the dialog's thread: virtual key and key data word (bits 16..24 scan
  // code and extended bit, bit 30 previous state, bit 31 released). True when it is
  // swallowed. Passes on everything while not recording, and key code 0 and media keys
  // always; swallows auto-repeats unrecorded.
  [[nodiscard]] bool OnKeyEvent(uint8_t virtual_key, uint32_t key_data);
  // A Win key event seen system-wide (virtual keys 0x5B and 0x5C; `down` for key-down and
  // system-key-down). The filter offers every event here first and gives OnKeyEvent only
  // those this passes on, so that a Win key is recorded once. True when swallowed.
  [[nodiscard]] bool OnWinKeyEvent(uint8_t virtual_key, bool down);

 private:
  void Record(keys::KeyCode key, Direction direction);

  MacroEditor& editor_;
  const platform::MonotonicClock& clock_;
  const platform::AppSettings& settings_;
  bool record_delay_ = false;
  int64_t last_event_ms_ = 0;
  uint8_t last_win_key_ = 0;
};

}  // namespace tarvik::macros
