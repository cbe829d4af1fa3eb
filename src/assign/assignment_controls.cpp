/*
 * The page-to-controls tables are constant arrays, and visibility is answered by searching them. A
 * control listed for a page shows only on that page, and a control listed on none shows on every
 * page.
 */
#include "assign/assignment_controls.h"

#include <algorithm>

namespace tarvik::assign {
namespace {

using namespace assign_ids;

// The on-screen keyboard helps only where keys are captured.
constexpr std::array<int, 4> kKeyControls = {kKeyField, kOnScreenKeyboard, kKeyPageText,
                                             kKeyHintText};
constexpr std::array<int, 17> kMacroControls = {
    kMacroNames,   kCycles,       kActionList,      kAddMacro,      kDeleteMacro, kRecord,
    kDeleteAction, kClearActions, kActionToTop,     kActionUp,      kActionDown,  kActionToBottom,
    kRecordDelay,  kCyclesPrompt, kRecordDelayText, kMacroNameText, kMacroMemory};
constexpr std::array<int, 2> kMediaControls = {kMediaList, kMediaPageText};
constexpr std::array<int, 2> kFunctionControls = {kFunctionList, kFunctionPageText};

constexpr std::array<Page, 4> kPages = {Page::kKey, Page::kMacro, Page::kMedia, Page::kFunction};

bool Contains(std::span<const int> ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::span<const int> ControlsOfPage(Page page) {
  switch (page) {
    case Page::kKey:
      return kKeyControls;
    case Page::kMacro:
      return kMacroControls;
    case Page::kMedia:
      return kMediaControls;
    case Page::kFunction:
      return kFunctionControls;
  }
  // Reached only with a Page value outside the four enumerators; the empty span lists no controls.
  return {};
}

bool IsShownOn(Page page, int control_id) {
  if (Contains(ControlsOfPage(page), control_id)) return true;
  // Example: kApply is in no table, so none_of is true and it shows on the Macro page. kMediaList
  // is in the Media table, so on the Key page it is hidden.
  return std::none_of(kPages.begin(), kPages.end(), [control_id](Page other) {
    return Contains(ControlsOfPage(other), control_id);
  });
}

}  // namespace tarvik::assign
