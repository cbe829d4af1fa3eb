#include "macros/macro_recorder.h"

#include <algorithm>

#include "keys/key_codes.h"
#include "text/language_texts.h"

namespace tarvik::macros {
namespace {

constexpr uint32_t kReleasedBit = 1u << 31;
constexpr uint32_t kWasDownBit = 1u << 30;
constexpr uint8_t kVkLeftWin = 0x5B;
constexpr uint8_t kVkRightWin = 0x5C;
constexpr keys::KeyCode kLeftWin = 0x15B;
constexpr keys::KeyCode kRightWin = 0x15C;
constexpr int kFixedDelayMs = 50;
// How long the press added for a key whose press is never reported lasts before its release.
constexpr int kMissingPressDelayMs = 2;

QString RecordDelayKey() {
  const QString name = text::Text("MACRO_ACTION_RECORD_DELAY").trimmed();
  // A language file without the key leaves its text blank; the settings need a name.
  return name.isEmpty() ? QStringLiteral("RecordDelay") : name;
}

}  // namespace

bool ReadRecordDelay(const platform::AppSettings& settings) {
  return settings.Read(RecordDelayKey(), QStringLiteral("0")).trimmed() == u"1";
}

bool WriteRecordDelay(const platform::AppSettings& settings, bool on) {
  return settings.Write(RecordDelayKey(), on ? QStringLiteral("1") : QStringLiteral("0"));
}

MacroRecorder::MacroRecorder(MacroEditor& editor, const platform::MonotonicClock& clock,
                             const platform::AppSettings& settings)
    : editor_(editor),
      clock_(clock),
      settings_(settings),
      record_delay_(ReadRecordDelay(settings)) {}

QString MacroRecorder::RecordCaption() const {
  return text::Text(Recording() ? "MACRO_ACTION_STOP_RECORD" : "MACRO_ACTION_RECORD");
}

bool MacroRecorder::Toggle() {
  if (!Recording()) return Start();
  Stop();
  return true;
}

bool MacroRecorder::Start() {
  if (!editor_.StartRecording()) return false;
  last_event_ms_ = clock_.NowMs();
  last_win_key_ = 0;
  return true;
}

void MacroRecorder::Stop() {
  editor_.StopRecording();
}

bool MacroRecorder::ToggleRecordDelay() {
  record_delay_ = !record_delay_;
  return WriteRecordDelay(settings_, record_delay_);
}

bool MacroRecorder::OnKeyEvent(uint8_t virtual_key, uint32_t key_data) {
  if (!Recording()) return false;
  const keys::KeyCode key = keys::KeyCodeFromHookEvent(virtual_key, key_data);
  if (key == 0 || keys::IsMediaKey(key)) return false;
  const bool released = (key_data & kReleasedBit) != 0;
  if (!released && (key_data & kWasDownBit) != 0) return true;  // auto-repeat
  // Where the press of such a key is reported after all, its release still records both.
  if (!released && keys::HasNoPressEvent(key)) return true;
  Record(key, released ? Direction::kRelease : Direction::kPress);
  return true;
}

bool MacroRecorder::OnWinKeyEvent(uint8_t virtual_key, bool down) {
  if (!Recording() || (virtual_key != kVkLeftWin && virtual_key != kVkRightWin)) return false;
  if (!down) {
    last_win_key_ = 0;
  } else if (virtual_key == last_win_key_) {
    return true;  // auto-repeat
  } else {
    last_win_key_ = virtual_key;
  }
  Record(virtual_key == kVkLeftWin ? kLeftWin : kRightWin,
         down ? Direction::kPress : Direction::kRelease);
  return true;
}

void MacroRecorder::Record(keys::KeyCode key, Direction direction) {
  const int64_t now = clock_.NowMs();
  const auto delay = [this](int64_t measured) {
    if (!record_delay_) return kFixedDelayMs;
    return static_cast<int>(std::clamp<int64_t>(measured, 0, kMaxDelayMs));
  };
  int gap = delay(now - last_event_ms_);
  // Adding fails only at 2000 actions, where further events are dropped by design.
  if (keys::HasNoPressEvent(key) && direction == Direction::kRelease) {
    // The unreported press comes at the event's time and the release just after it.
    (void)editor_.AddRecordedAction(gap, key, Direction::kPress);
    gap = delay(kMissingPressDelayMs);
  }
  (void)editor_.AddRecordedAction(gap, key, direction);
  last_event_ms_ = now;
}

}  // namespace tarvik::macros
