// Key assignments that play macros (kind 4), and what becomes of them when the macro editor's
// list replaces the edit copy's.
#pragma once

#include <cstdint>
#include <vector>

#include "assign/settings_copy.h"
#include "macros/macro_record.h"

namespace tarvik::macros {

// One key assignment record: profile block 0..3, record 0..511.
struct RecordPosition {
  int block = 0;
  int record = 0;
  friend bool operator==(const RecordPosition&, const RecordPosition&) = default;
};

// True when a record of any of the four profile blocks plays the macro with this id. Takes
// the edit copy's lock.
[[nodiscard]] bool IsMacroReferenced(assign::EditCopy& edit, uint16_t id);

struct MacroListApplied {
  // Records set back to kind 0: they named a macro the list does not have, or a macro made
  // since the editor opened (its id may be one a deleted macro had). Their key buttons need
  // their looks rebuilt, and the keyboard needs writing.
  std::vector<RecordPosition> reset;
  // Records of kind 4 with value 0 that now play the first macro.
  std::vector<RecordPosition> retargeted;
};

// Under the edit copy's lock: fixes the kind 4 records of all four blocks against `list`, then
// makes `list`, with every new flag cleared, the edit copy's macro list. The new flags are
// cleared in `list` too, as its macros are applied now.
[[nodiscard]] MacroListApplied ApplyMacroList(assign::EditCopy& edit, MacroList& list);

}  // namespace tarvik::macros
