#include "simkbd/keyboard.h"

namespace simkbd {
namespace {

bool SameCollection(Collection a, Collection b) {
  return a.usage_page == b.usage_page && a.usage == b.usage;
}

constexpr uint16_t kGBankCode = 0x02FF;
constexpr std::size_t kMinCommandReport = 4;  // up to the command byte
constexpr std::size_t kMaxIndicatorReport = 8;

}  // namespace

SimKeyboard::SimKeyboard(Transport& transport, Memory memory, MemoryStore& store)
    : transport_(transport), memory_(std::move(memory)), firmware_(memory_), store_(store) {}

void SimKeyboard::OnOutputReport(ConnectionId from, Collection collection,
                                 std::span<const uint8_t> report, Clock::time_point arrived) {
  if (SameCollection(collection, tarvik::device::kCommandChannel)) {
    ++frames_;
    if (present_) HandleCommandFrame(from, report, arrived);
    return;
  }
  if (!present_) return;
  if (SameCollection(collection, tarvik::device::kIndicatorStatus) && !report.empty() &&
      report.size() <= kMaxIndicatorReport) {
    indicator_.emplace(report.begin(), report.end());
  }
  // Reports on any other collection mean nothing to this firmware.
}

void SimKeyboard::HandleCommandFrame(ConnectionId from, std::span<const uint8_t> report,
                                     Clock::time_point arrived) {
  // Too short to carry a command: not a request, so no reply and no fault is spent on it.
  if (report.size() < kMinCommandReport) return;
  const FrameFate fate = faults_.Next();
  if (fate.disconnect) {
    Unplug();
    return;
  }

  Frame reply;
  if (fate.refusal) {
    reply = StatusReply(report, *fate.refusal);
  } else {
    const FrameOutcome outcome = firmware_.Handle(report);
    reply = outcome.reply;
    // Like flash, the frame that completes a change is answered once the change is kept; a
    // change that could not be kept is refused, and the host's retry saves it again.
    if (outcome.save && !SaveNow()) reply = StatusReply(report, kStatusRefused);
  }
  if (fate.drop) return;
  if (fate.wrong_echo) {
    reply[kFrameCommand] ^= 0x80;
    SealFrame(reply);
  }
  transport_.SendReport(from, tarvik::device::kCommandChannel,
                        std::vector<uint8_t>(reply.begin(), reply.end()),
                        arrived + 2 * latency_ + fate.extra_delay);
}

void SimKeyboard::OnConnectionClosed() {
  // Failures are reported by the store; the changes stay unsaved and are tried again later.
  if (firmware_.has_unsaved_changes()) static_cast<void>(SaveNow());
}

void SimKeyboard::Plug() {
  if (present_) return;
  present_ = true;
  transport_.SendPresence(true);
}

void SimKeyboard::Unplug() {
  if (!present_) return;
  present_ = false;
  transport_.SendPresence(false);
}

GBankPress SimKeyboard::PressGBank() {
  if (!Notify(kGBankCode)) return GBankPress::kUnplugged;
  memory_.gbank = !memory_.gbank;
  return SaveNow() ? GBankPress::kPressed : GBankPress::kNotSaved;
}

bool SimKeyboard::Notify(uint16_t code) {
  if (!present_) return false;
  std::vector<uint8_t> report = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
  transport_.SendReport(kEveryConnection, tarvik::device::kConsumerNotifications, std::move(report),
                        Clock::now() + latency_);
  return true;
}

std::string SimKeyboard::Status() const {
  return "ok present=" + std::to_string(present_ ? 1 : 0) + " frames=" + std::to_string(frames_) +
         " latency=" + std::to_string(latency_.count()) +
         " gbank=" + std::to_string(memory_.gbank ? 1 : 0) +
         " indicator=" + (indicator_ ? ToHex(*indicator_) : std::string("-"));
}

bool SimKeyboard::SaveNow() {
  if (!store_.Save(memory_)) return false;
  firmware_.MarkSaved();
  return true;
}

}  // namespace simkbd
