/*
 * Splits one control line into words and dispatches on the first word and the argument count. Each
 * branch calls SimKeyboard or its FaultPlan and turns the result into a reply line. Numbers are
 * bounded: fault counts up to one million, delays and latency up to 60000 ms, notify codes up to
 * 0xFFFF. A known command with the wrong argument count falls through to the generic error.
 */
#include "simkbd/control.h"

#include <charconv>
#include <optional>
#include <vector>

namespace simkbd {
namespace {

// Below the uint32_t range, so the casts to uint32_t further down lose nothing.
constexpr uint64_t kMaxCount = 1'000'000;
constexpr uint64_t kMaxDelayMs = 60'000;

// Space, tab and CR separate words, and runs of them produce no empty words: " fault  drop 3\r"
// gives fault, drop, 3.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// A whole word as a number up to max: decimal, or hex with a 0x prefix.
std::optional<uint64_t> Number(std::string_view word, uint64_t max) {
  int base = 10;
  // The prefix needs a digit after it: "0x" alone stays decimal and fails because parsing stops at
  // the 'x', while "0x1F" gives 31.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // A partial parse such as "12ms", or a value over max such as "0x10000" for notify, is rejected.
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || value > max) {
    return std::nullopt;
  }
  return value;
}

std::string Fault(SimKeyboard& keyboard, const std::vector<std::string_view>& words) {
  FaultPlan& faults = keyboard.faults();
  const std::string_view kind = words.size() > 1 ? words[1] : std::string_view();
  // The count must be the last word, so "fault drop 3 4" is a usage error.
  const auto count = [&](std::size_t index) {
    return words.size() == index + 1 ? Number(words[index], kMaxCount) : std::nullopt;
  };
  if (kind == "clear" && words.size() == 2) {
    faults.Clear();
    return "ok";
  }
  if (kind == "drop" || kind == "echo" || kind == "disconnect") {
    const auto n = count(2);
    if (!n) return "error usage: fault " + std::string(kind) + " N";
    const auto frames = static_cast<uint32_t>(*n);
    if (kind == "drop") faults.Drop(frames);
    if (kind == "echo") faults.Echo(frames);
    // DisconnectAfter(N) lets N frames be answered and unplugs on the frame after them.
    if (kind == "disconnect") faults.DisconnectAfter(frames);
    return "ok";
  }
  if (kind == "refuse") {
    const auto n = count(3);
    const std::string_view status = words.size() > 2 ? words[2] : std::string_view();
    if (!n || (status != "ff" && status != "fe")) return "error usage: fault refuse ff|fe N";
    // "ff" arms a refusal with status 0xFF and "fe" one with 0xFE, the bad-checksum status.
    faults.Refuse(status == "ff" ? kStatusRefused : kStatusBadChecksum, static_cast<uint32_t>(*n));
    return "ok";
  }
  if (kind == "late") {
    // The delay is the third word and the count the fourth: "fault late 500 2" delays the next two
    // frames by 500 ms.
    const auto delay = words.size() > 2 ? Number(words[2], kMaxDelayMs) : std::nullopt;
    const auto n = count(3);
    if (!delay || !n) return "error usage: fault late MS N";
    faults.Late(std::chrono::milliseconds(*delay), static_cast<uint32_t>(*n));
    return "ok";
  }
  return "error unknown fault (drop, echo, refuse, disconnect, late, clear)";
}

}  // namespace

std::string RunControlCommand(SimKeyboard& keyboard, std::string_view line) {
  // Long lines are refused before splitting, whatever produced the line.
  if (line.size() > kMaxControlLine) return "error line too long";
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return "error empty command";
  const std::string_view command = words[0];
  const std::size_t arguments = words.size() - 1;

  if (command == "status" && arguments == 0) return keyboard.Status();
  if (command == "plug" && arguments == 0) {
    keyboard.Plug();
    return "ok";
  }
  if (command == "unplug" && arguments == 0) {
    keyboard.Unplug();
    return "ok";
  }
  if (command == "gbank" && arguments == 0) {
    switch (keyboard.PressGBank()) {
      case GBankPress::kPressed:
        return "ok";
      case GBankPress::kUnplugged:
        return "error keyboard unplugged";
      case GBankPress::kNotSaved:
        return "error G bank switched but the memory file was not saved";
    }
    // Reached only if PressGBank returns a value outside the three enumerators.
    return "error G bank";
  }
  if (command == "notify" && arguments == 1) {
    const auto code = Number(words[1], 0xFFFF);
    if (!code) return "error usage: notify CODE (0..0xffff)";
    return keyboard.Notify(static_cast<uint16_t>(*code)) ? "ok" : "error keyboard unplugged";
  }
  if (command == "latency" && arguments == 1) {
    const auto ms = Number(words[1], kMaxDelayMs);
    if (!ms) return "error usage: latency MS (0..60000)";
    keyboard.set_latency(std::chrono::milliseconds(*ms));
    return "ok";
  }
  if (command == "dump" && arguments == 1) {
    const auto area = DumpArea(keyboard.memory(), words[1]);
    if (!area) {
      return "error unknown area (config layout keytable0 keytable1 keytable2 macros lighting "
             "colours)";
    }
    // An empty area gets a bare "ok", with no trailing space.
    return area->empty() ? "ok" : "ok " + ToHex(*area);
  }
  // Fault checks its own arguments, so any count of words is passed on.
  if (command == "fault") return Fault(keyboard, words);
  return "error unknown command or wrong arguments";
}

}  // namespace simkbd
