// Which picture the notification-area icon shows, without the icon itself: the current
// picture and the one remembered for the end of a macro.
#pragma once

#include <optional>

#include "device/main_window_sink.h"

namespace tarvik::tray {

// ShowStatePicture's kinds.
inline constexpr int kStateNormal = 0;  // with an id: show and remember it; without: the remembered
inline constexpr int kStateMacro = 1;   // the macro-playing picture

class TrayPictureState {
 public:
  int current() const { return current_; }
  int remembered() const { return remembered_; }

  // SetIconPicture's rule: the id to show now, or nothing when it is already shown or is not
  // one of the three pictures.
  [[nodiscard]] std::optional<int> Set(int id);
  // ShowStatePicture's rule, then Set. An unknown kind changes nothing; an unknown id is
  // neither shown nor remembered.
  [[nodiscard]] std::optional<int> SetState(int kind, std::optional<int> id);

 private:
  int current_ = device::kIconNoKeyboard;
  int remembered_ = device::kIconNoKeyboard;
};

}  // namespace tarvik::tray
