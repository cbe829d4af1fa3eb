// The main window's control ids, custom messages, timers and menu commands, by the numbers
// other programs, skins and tests know them by.
#pragma once

#include <cstdint>

#include "device/main_window_sink.h"

namespace tarvik::app {

// Controls.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdSceneButton = 1005;     // FUNC_PROFILES
inline constexpr int kIdApply = 1006;           // CONTROL2_APPLY
inline constexpr int kIdMacro = 1007;           // FUNC_MACRO
inline constexpr int kIdLink = 1121;            // KORVEN_LINK
inline constexpr int kIdHelp = 1122;            // CONTROL_HELP
inline constexpr int kIdMinimise = 1123;        // CONTROL_MINIMIZE
inline constexpr int kIdClose = 1124;           // CONTROL_CLOSE
inline constexpr int kIdGBankIndicator = 1128;  // LOCK_AB
inline constexpr int kIdFlipIndicator = 1129;   // FLIP_0
inline constexpr int kIdFlip1 = 1130;
inline constexpr int kIdFlip2 = 1131;
inline constexpr int kIdProfile1 = 1135;     // FUNC_PROFILE1..3 are 1135..1137
inline constexpr int kIdDefaults = 1138;     // FUNC_DEFAULT
inline constexpr int kIdMenu = 1139;         // CONTROL_MENU
inline constexpr int kIdSwitch = 1144;       // FUNC_SWITCH, kept hidden
inline constexpr int kIdBusyPicture = 1177;  // CONTROL_JDTStatic
inline constexpr int kIdEffectChooser = 1146;

// Flip: key buttons 1010..1013 are enabled with Flip 0, 1016..1021 with Flip 1.
inline constexpr int kFlipFirstSetLow = 1010, kFlipFirstSetHigh = 1013;
inline constexpr int kFlipSecondSetLow = 1016, kFlipSecondSetHigh = 1021;

// Custom messages and their wParam tags (lParam is always 0).
inline constexpr uint32_t kMsgInit = 0x4D4E;
inline constexpr uint32_t kTagInit = 0x494E4954;        // 'INIT'
inline constexpr uint32_t kMsgOpen = device::kMsgOpen;  // 0x5350: show the window
inline constexpr uint32_t kTagOpen = device::kTagOpen;  // 'OPEN'
inline constexpr uint32_t kMsgKill = 0x4D4B;            // exit as by the Close button
inline constexpr uint32_t kTagKill = 0x4C4C494B;        // 'KILL' in the record's bytes
inline constexpr uint32_t kMsgTimeChange = 0x001E;      // posted by other programs: run Apply
// kMsgKeyboardPresent 0x5452 'PROF', kMsgGBankChanged 0x5045 and kMsgKeyboardGone 0x4753 are
// the device session's (device/main_window_sink.h).

// Timers.
inline constexpr int kTimerBusy = 1050;
inline constexpr int kTimerLightingReread = 1051;
inline constexpr int kTimerPreview = 1052;

// Menu commands: tray/menu_commands.h.

}  // namespace tarvik::app
