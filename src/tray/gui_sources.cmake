list(APPEND TARVIK_GUI_SOURCES
  tray/language_menu.cpp
  tray/tray_menu.cpp
  tray/main_menu.cpp
  tray/tray_pictures.cpp
  tray/tray_picture_state.cpp
  tray/tray_activation.cpp
  tray/tray_icon.cpp
  tray/link_address.cpp
  tray/about_dialog.cpp
)
