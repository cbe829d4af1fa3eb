#include "macros/macro_references.h"

#include <algorithm>
#include <mutex>

namespace tarvik::macros {
namespace {

// False for ids no macro has and for macros not applied yet: no key can have been given
// those through the editor, so a record naming one is left over from a deleted macro.
bool IsAppliedMacro(const MacroList& list, uint32_t id) {
  return std::any_of(list.begin(), list.end(),
                     [id](const MacroRecord& m) { return m.id == id && m.new_flag == 0; });
}

}  // namespace

bool IsMacroReferenced(assign::EditCopy& edit, uint16_t id) {
  std::lock_guard lock(edit.mutex());
  const assign::SettingsImage& image = edit.data().image;
  for (int i = 0; i < assign::kRecordCount; ++i) {
    const assign::KeyAssignment record = image.RecordAt(i);
    if (record.kind == assign::kKindMacro && record.value == id) return true;
  }
  return false;
}

MacroListApplied ApplyMacroList(assign::EditCopy& edit, MacroList& list) {
  MacroListApplied applied;
  std::lock_guard lock(edit.mutex());
  assign::SettingsImage& image = edit.data().image;
  for (int i = 0; i < assign::kRecordCount; ++i) {
    assign::KeyAssignment record = image.RecordAt(i);
    if (record.kind != assign::kKindMacro) continue;
    const RecordPosition position{i / assign::kRecordsPerBlock, i % assign::kRecordsPerBlock};
    if (record.value == 0 && !list.empty()) {
      record.value = list.front().id;
      applied.retargeted.push_back(position);
    } else if (!IsAppliedMacro(list, record.value)) {
      record.kind = assign::kKindDefault;
      applied.reset.push_back(position);
    } else {
      continue;
    }
    image.SetRecordAt(i, record);
  }
  for (MacroRecord& macro : list)
    macro.new_flag = 0;
  edit.data().macros = list;
  return applied;
}

}  // namespace tarvik::macros
