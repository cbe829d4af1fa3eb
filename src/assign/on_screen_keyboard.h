// The desktop's on-screen keyboard, with which keys can be captured by clicking.
#pragma once

#include <QString>

namespace tarvik::assign {

// The first of onboard and florence found in PATH; empty when neither is installed.
QString OnScreenKeyboardProgram();

// Starts that program detached, so it outlives the dialog. False when none is installed or
// it could not be started.
[[nodiscard]] bool StartOnScreenKeyboard();

}  // namespace tarvik::assign
