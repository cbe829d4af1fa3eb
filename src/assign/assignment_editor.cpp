/*
 * Edits one key's assignment record for the dialog. Open copies the record under the edit copy's
 * mutex, and Start chooses the opening page and seeds its state. The handlers change current_page_
 * (the kind to build) and the per-page values. Apply builds a record from them and writes it back
 * under the mutex. current_page_ can differ from shown_page_: after Clear the Key page shows, but
 * a default record is built.
 */
#include "assign/assignment_editor.h"

#include <algorithm>
#include <mutex>

#include "keys/key_functions.h"

namespace tarvik::assign {
namespace {

Page OpeningPageOf(uint16_t kind) {
  switch (kind) {
    case kKindMacro:
      return Page::kMacro;
    case kKindMedia:
      return Page::kMedia;
    case kKindFunction:
      return Page::kFunction;
    default:
      return Page::kKey;  // the kinds without a page of their own too
  }
}

// The record's value as a list entry; entry 0 when a file gave it a value outside the list.
int EntryOf(uint32_t value, int count) {
  // Example: with count 10, value 3 gives entry 3, while value 10 or more gives 0.
  return value < static_cast<uint32_t>(count) ? static_cast<int>(value) : 0;
}

// The record's value as a key code or macro id, when it is one: the values of other kinds
// (text offsets, list entries) name no key or macro.
uint16_t ValueOfKind(const KeyAssignment& record, uint16_t kind) {
  // Example: a macro record with value 0x10005 gives 0, as does a key record asked for as
  // kKindMacro.
  if (record.kind != kind || record.value > 0xFFFF) return 0;
  return static_cast<uint16_t>(record.value);
}

}  // namespace

std::unique_ptr<AssignmentEditor> AssignmentEditor::Open(EditCopy& edit, MacroSide& macros,
                                                         int control_id, int profile,
                                                         bool g_bank_b) {
  const std::optional<AssignTarget> target = FindAssignTarget(control_id, profile, g_bank_b);
  // A control without an assignment target opens no editor, and the caller gets null.
  if (!target) return nullptr;
  KeyAssignment opened;
  {
    std::lock_guard lock(edit.mutex());
    opened = edit.data().image.Record(target->profile, target->record);
  }
  return std::unique_ptr<AssignmentEditor>(new AssignmentEditor(edit, macros, *target, opened));
}

AssignmentEditor::AssignmentEditor(EditCopy& edit, MacroSide& macros, AssignTarget target,
                                   const KeyAssignment& opened)
    : edit_(edit), macros_(macros), target_(std::move(target)), opened_(opened) {}

void AssignmentEditor::Start() {
  // In macro-only mode the kind is forced to macro whatever the record held, so Apply builds a
  // macro record.
  current_page_ = target_.macro_only ? static_cast<uint16_t>(kKindMacro) : opened_.kind;
  const Page page = target_.macro_only ? Page::kMacro : OpeningPageOf(opened_.kind);
  switch (page) {
    case Page::kKey:
      captured_key_ = ValueOfKind(opened_, kKindKey);
      // Kinds that open on the Key page without being key records leave captured_key_ at 0 and the
      // field empty, while current_page_ keeps their kind.
      if (current_page_ == kKindKey && captured_key_ != 0)
        key_field_text_ = keys::KeyName(captured_key_);
      break;
    case Page::kMedia:
      media_index_ = EntryOf(opened_.value, keys::kMediaFunctionCount);
      break;
    case Page::kFunction:
      function_index_ = EntryOf(opened_.value, keys::kKeyFunctionCount);
      break;
    case Page::kMacro:
      break;
  }
  ShowPage(page);
}

void AssignmentEditor::ShowPage(Page page) {
  shown_page_ = page;
  capturing_ = page == Page::kKey;
  if (page == Page::kMacro) {
    // The first showing selects the record's macro; later ones keep the user's selection.
    if (!macro_page_shown_) macros_.SelectMacro(ValueOfKind(opened_, kKindMacro));
    macro_page_shown_ = true;
  } else {
    macros_.StopRecording();
  }
}

void AssignmentEditor::ChoosePage(Page page) {
  if (target_.macro_only && page != Page::kMacro) return;
  if (page != Page::kKey) {
    current_page_ = static_cast<uint16_t>(page);
  } else if (current_page_ != kKindKey && current_page_ != kKindDefault) {
    current_page_ = kKindKey;
  }
  apply_enabled_ = true;
  ShowPage(page);
}

CaptureVerdict AssignmentEditor::OnKeyEvent(keys::KeyCode code, KeyPhase phase) {
  if (!capturing_) return CaptureVerdict::kPass;
  const CaptureVerdict verdict = ThreadHookVerdict(code, phase);
  // A verdict other than kTake leaves the field and the captured key as they were.
  if (verdict == CaptureVerdict::kTake) TakeKey(code);
  return verdict;
}

bool AssignmentEditor::OnDesktopKeyEvent(uint8_t virtual_key) {
  if (!capturing_) return false;
  const keys::KeyCode code = DesktopHookKey(virtual_key);
  if (code == 0) return false;
  TakeKey(code);
  return true;
}

void AssignmentEditor::TakeKey(keys::KeyCode code) {
  key_field_text_ = keys::KeyName(code);
  captured_key_ = code;
  current_page_ = kKindKey;
  apply_enabled_ = true;
}

void AssignmentEditor::SelectMedia(int index) {
  if (index < 0 || index >= keys::kMediaFunctionCount) return;
  media_index_ = index;
  apply_enabled_ = true;
}

void AssignmentEditor::SelectFunction(int index) {
  if (index < 0 || index >= keys::kKeyFunctionCount) return;
  function_index_ = index;
  apply_enabled_ = true;
}

void AssignmentEditor::Clear() {
  if (target_.macro_only) return;
  ChoosePage(Page::kKey);
  // Forget the captured key too, so that choosing the Key page again does not bring back a
  // key the field no longer shows.
  key_field_text_.clear();
  captured_key_ = 0;
  current_page_ = kKindDefault;
}

uint16_t AssignmentEditor::FreshExtra() const {
  const int record = target_.record;
  if (record >= kFirstGRecordBankA && record < kFirstGRecordBankB)
    return static_cast<uint16_t>(0x0301 + record - kFirstGRecordBankA);
  if (record >= kFirstGRecordBankB && record < kFirstGRecordBankB + 9)
    return static_cast<uint16_t>(0x1301 + record - kFirstGRecordBankB);
  return 0;
}

KeyAssignment AssignmentEditor::BuildRecord() const {
  KeyAssignment built;
  built.kind = current_page_;
  built.extra = FreshExtra();
  switch (current_page_) {
    case kKindKey:
      // A key given itself keeps its own function.
      if (captured_key_ == 0 || keys::KeyIndexOf(captured_key_) == target_.record)
        built.kind = kKindDefault;
      else
        built.value = captured_key_;
      break;
    case kKindMacro:
      if (const std::optional<SelectedMacro> macro = macros_.Selected()) {
        built.value = macro->id;
        // For a macro, extra carries the cycle count instead of the number from FreshExtra: 0
        // cycles gives 1, and 300 gives 255.
        built.extra = static_cast<uint16_t>(std::clamp(macro->cycles, 1, 255));
      } else {
        built.kind = kKindDefault;
      }
      break;
    case kKindMedia:
      built.value = static_cast<uint32_t>(media_index_);
      break;
    case kKindFunction:
      built.value = static_cast<uint32_t>(function_index_);
      break;
    default:
      break;  // the kinds without a page keep their kind, with value 0
  }
  return built;
}

AppliedAssignment AssignmentEditor::Apply() {
  // The macro side is stopped and its list applied before the record is built, which reads the
  // selected macro.
  macros_.StopRecording();
  macros_.ApplyMacroList();
  const KeyAssignment built = BuildRecord();

  AppliedAssignment applied{target_.control_id, {}, {}};
  {
    std::lock_guard lock(edit_.mutex());
    SettingsData& data = edit_.data();
    // The data.texts entry at profile * kRecordsPerBlock + record is released before the record is
    // replaced.
    data.texts.Release(target_.profile * kRecordsPerBlock + target_.record);
    // Reading the stored record first keeps any other fields it has; only kind, extra and value
    // are replaced.
    KeyAssignment record = data.image.Record(target_.profile, target_.record);
    record.kind = built.kind;
    record.extra = built.extra;
    record.value = built.value;
    data.image.SetRecord(target_.profile, target_.record, record);
    applied.record = record;
    // Made under the same lock, because it reads data.macros.
    applied.button = DescribeKeyButton(target_.button_name, record, data.macros);
  }
  apply_enabled_ = false;
  return applied;
}

void AssignmentEditor::Close() {
  capturing_ = false;
  macros_.StopRecording();
  apply_enabled_ = false;
}

}  // namespace tarvik::assign
