// Small builders shared by the macro tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "macros/macro_record.h"

namespace tarvik::macros::testing {

// A's key code, which the native key tests also give for the 'a' key.
inline constexpr keys::KeyCode kKeyA = 0x01E;

inline MacroAction Press(keys::KeyCode key, int32_t delay_ms) {
  return {delay_ms, key, Direction::kPress};
}

inline MacroAction Release(keys::KeyCode key, int32_t delay_ms) {
  return {delay_ms, key, Direction::kRelease};
}

// Cycles and id default to 1; the record tests pass other values where the header bytes matter.
inline MacroRecord Macro(std::u16string name, std::vector<MacroAction> actions, uint8_t cycles = 1,
                         uint16_t id = 1) {
  MacroRecord macro;
  macro.name = std::move(name);
  macro.cycles = cycles;
  macro.id = id;
  macro.actions = std::move(actions);
  return macro;
}

// `count` alternating presses and releases of A, 10 ms apart.
inline std::vector<MacroAction> Taps(std::size_t count) {
  std::vector<MacroAction> actions;
  for (std::size_t i = 0; i < count; ++i) {
    // Starts with a press, so an odd count ends on one: Taps(1999) ends with Press(kKeyA, 10).
    actions.push_back(i % 2 == 0 ? Press(kKeyA, 10) : Release(kKeyA, 10));
  }
  return actions;
}

}  // namespace tarvik::macros::testing

namespace tarvik::macros {

// Readable failure messages for gtest.
inline void PrintTo(const MacroAction& action, std::ostream* os) {
  *os << (action.direction == Direction::kPress ? "press " : "release ") << std::hex << "0x"
      << action.key << std::dec << " +" << action.delay_ms << "ms";
}

// Sits in tarvik::macros beside MacroRecord, so gtest finds it by argument-dependent lookup when a
// comparison of records fails.
inline void PrintTo(const MacroRecord& macro, std::ostream* os) {
  *os << "{id " << macro.id << ", name \"";
  for (const char16_t unit : macro.name) {
    if (unit >= 0x20 && unit < 0x7F) {
      *os << static_cast<char>(unit);
    } else {
      *os << "\\u" << std::hex << static_cast<unsigned>(unit) << std::dec;
    }
  }
  *os << "\", cycles " << static_cast<int>(macro.cycles) << ", new " << macro.new_flag << ", "
      << macro.actions.size() << " actions";
  // Lists at most four actions after the full count, so a 2000-action record still prints on one
  // short line.
  for (std::size_t i = 0; i < macro.actions.size() && i < 4; ++i) {
    *os << (i == 0 ? ": " : ", ");
    PrintTo(macro.actions[i], os);
  }
  *os << "}";
}

}  // namespace tarvik::macros
