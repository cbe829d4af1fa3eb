list(APPEND TARVIK_GUI_SOURCES
  assign/composite_dialog.cpp
  assign/composite_looks.cpp
  assign/composite_style.cpp
  assign/key_capture_filter.cpp
  assign/on_screen_keyboard.cpp
)
