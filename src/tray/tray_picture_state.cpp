/*
 * Rules for the tray picture without the icon: each setter returns the id to show now, or nothing
 * when the visible picture must stay.
 */
#include "tray/tray_picture_state.h"

namespace tarvik::tray {
namespace {

bool IsPicture(int id) {
  return id == device::kIconNoKeyboard || id == device::kIconKeyboard ||
         id == device::kIconMacroPlaying;
}

}  // namespace

std::optional<int> TrayPictureState::Set(int id) {
  if (!IsPicture(id) || id == current_) return std::nullopt;
  current_ = id;
  return id;
}

std::optional<int> TrayPictureState::SetState(int kind, std::optional<int> id) {
  switch (kind) {
    case kStateNormal:
      // Example: remembered 141, a macro shows 142, then kStateNormal without an id returns 141.
      if (!id) return Set(remembered_);
      if (!IsPicture(*id)) return std::nullopt;
      remembered_ = *id;
      return Set(*id);
    case kStateMacro:
      return Set(device::kIconMacroPlaying);
    default:
      return std::nullopt;
  }
}

}  // namespace tarvik::tray
