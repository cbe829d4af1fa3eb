// The commands the two menus and the notification-area icon send to the main window.
#pragma once

namespace tarvik::tray {

inline constexpr int kCommandOpen = 32771;
inline constexpr int kCommandAbout = 32773;
inline constexpr int kCommandExit = 32774;
inline constexpr int kCommandImport = 32776;
inline constexpr int kCommandExport = 32777;
// The main menu's exit; the window treats it as kCommandExit.
inline constexpr int kCommandClose = 32779;

}  // namespace tarvik::tray
