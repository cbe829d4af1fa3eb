// The web address the main window's link button and the About dialog show: the main layout
// file's SCREEN/Link, or the program's own address when the key is missing.
#pragma once

#include <QString>

namespace tarvik::tray {

inline constexpr char kDefaultLinkAddress[] = "https://example.org/tarvik/";

[[nodiscard]] QString ReadLinkAddress(const QString& main_skin_file);

}  // namespace tarvik::tray
