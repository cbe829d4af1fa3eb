// The main window's look surfaces and which of them each of its command buttons shows. The
// program's main window and the skin demo both dress their buttons from this one table.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

#include "skin/png_button.h"

namespace tarvik::skin {

struct MainSurfaces {
  QPixmap normal, over, down, disabled, arrow;
  QPixmap key_plain, key_assigned;  // main_color0 and main_color1
};

// The surfaces of the main window with this client size, made from the skin folder's pictures
// at the first call and kept (shared, never copied) for the rest of the run.
const MainSurfaces& LoadMainSurfaces(const QString& skin_folder, QSize client);

// Looks given as the main window's table writes them: one letter each for normal, over, down,
// disabled and checked, N, O, D or X naming the surface.
LookSet LooksOf(const MainSurfaces& surfaces, const char pattern[6]);

struct MainCommandButton {
  const char* key;  // skin key in BUTTONINFO, and the button's object name
  int control_id;
  const char* looks;
};

inline constexpr std::array<MainCommandButton, 28> kMainCommandButtons = {{
    {"KORVEN_LINK", 1121, "NOXNN"},   {"FUNC_PROFILES", 1005, "NODNN"},
    {"FUNC_MACRO", 1007, "NODNN"},    {"CONTROL_OK", 1, "NODNN"},
    {"CONTROL_CANCEL", 2, "NODNN"},   {"CONTROL_HELP", 1122, "NODNN"},
    {"CONTROL_CLOSE", 1124, "NODNN"}, {"CONTROL_MINIMIZE", 1123, "NODNN"},
    {"CONTROL_MENU", 1139, "NODNN"},  {"CONTROL2_APPLY", 1006, "NODXN"},
    {"LOCK_CAPS", 1125, "NNNNO"},     {"LOCK_NUM", 1126, "NNNNO"},
    {"LOCK_SCROLL", 1127, "NNNNO"},   {"LOCK_AB", 1128, "NNNNO"},
    {"FLIP_0", 1129, "NNNNX"},        {"FLIP_1", 1130, "NODNX"},
    {"FLIP_2", 1131, "NODNX"},        {"KORVEN_VER", 1134, "NNNNN"},
    {"FUNC_PROFILE1", 1135, "NODNX"}, {"FUNC_PROFILE2", 1136, "NODNX"},
    {"FUNC_PROFILE3", 1137, "NODNX"}, {"FUNC_DEFAULT", 1138, "NODNX"},
    {"FUNC_SWITCH", 1144, "NODNX"},   {"FUNC_REPORT1", 1147, "NODNX"},
    {"FUNC_REPORT2", 1168, "NODNX"},  {"FUNC_REPORT3", 1169, "NODNX"},
    {"FUNC_REPORT4", 1170, "NODNX"},  {"KEY_FN", 1174, "NODNX"},
}};

// Key and G buttons: the mouse looks of the command buttons, and the assigned look
// (main_color1) as their checked look, so a reassigned key stays marked without losing its
// hover and pressed feedback.
LookSet KeyButtonLooks(const MainSurfaces& surfaces);

}  // namespace tarvik::skin
