list(APPEND TARVIK_GUI_SOURCES
  profiles/profile_dialog.cpp
)
