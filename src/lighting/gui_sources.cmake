list(APPEND TARVIK_GUI_SOURCES
  lighting/panel_style.cpp
  lighting/lighting_panel.cpp
)
