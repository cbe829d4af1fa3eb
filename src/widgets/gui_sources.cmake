list(APPEND TARVIK_GUI_SOURCES
  widgets/picture_slider.cpp
  widgets/slider_accessibility.cpp
  widgets/colour_button.cpp
  widgets/hyperlink.cpp
  widgets/check_list.cpp
)
