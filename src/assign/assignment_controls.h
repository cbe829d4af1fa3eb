// The key assignment dialog's controls by their numeric ids, its four pages, and which
// controls belong to which page: data the dialog reads to show a page.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "assign/key_assignment.h"

namespace tarvik::assign {

// A page is named by the assignment kind it gives a record.
enum class Page : uint16_t {
  kKey = kKindKey,
  kMacro = kKindMacro,
  kMedia = kKindMedia,
  kFunction = kKindFunction,
};

namespace assign_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kApply = 1015;
inline constexpr int kAddMacro = 1017;
inline constexpr int kDeleteMacro = 1018;
inline constexpr int kActionList = 1019;
inline constexpr int kRecord = 1020;
inline constexpr int kDeleteAction = 1021;
inline constexpr int kClearActions = 1022;
inline constexpr int kActionToTop = 1023;
inline constexpr int kActionUp = 1024;
inline constexpr int kActionDown = 1025;
inline constexpr int kActionToBottom = 1026;
inline constexpr int kRecordDelay = 1027;
inline constexpr int kKeyPageButton = 1028;
inline constexpr int kMacroPageButton = 1029;
inline constexpr int kMediaPageButton = 1030;
inline constexpr int kFunctionPageButton = 1031;
inline constexpr int kClear = 1032;
inline constexpr int kCycles = 1125;
inline constexpr int kMacroNames = 1126;
inline constexpr int kKeyField = 1127;
inline constexpr int kMediaList = 1128;
inline constexpr int kFunctionList = 1129;
inline constexpr int kOnScreenKeyboard = 1132;
inline constexpr int kMask = 1033;
inline constexpr int kTitle = 1131;
inline constexpr int kCyclesPrompt = 1130;
inline constexpr int kRecordDelayText = 1133;
// The page texts.
inline constexpr int kKeyPageText = 1199;
inline constexpr int kMacroNameText = 1200;
inline constexpr int kKeyHintText = 1201;
inline constexpr int kMediaPageText = 1202;
inline constexpr int kFunctionPageText = 1203;
// The macro memory meter under the action list.
inline constexpr int kMacroMemory = 1204;
}  // namespace assign_ids

// The button that chooses a page; it shows its pressed look while its page is shown.
constexpr int PageButtonOf(Page page) {
  switch (page) {
    case Page::kKey:
      return assign_ids::kKeyPageButton;
    case Page::kMacro:
      return assign_ids::kMacroPageButton;
    case Page::kMedia:
      return assign_ids::kMediaPageButton;
    case Page::kFunction:
      return assign_ids::kFunctionPageButton;
  }
  return 0;
}

// The controls only this page shows.
std::span<const int> ControlsOfPage(Page page);

// Whether the control is visible while `page` is shown: a page's own controls only on it,
// every other control (page buttons, Clear, Apply, OK, ...) on all pages.
bool IsShownOn(Page page, int control_id);

// Disabled, with their captions hidden, when the dialog edits macros only.
inline constexpr std::array<int, 4> kMacroOnlyDisabledControls = {
    assign_ids::kKeyPageButton, assign_ids::kMediaPageButton, assign_ids::kFunctionPageButton,
    assign_ids::kClear};

}  // namespace tarvik::assign
