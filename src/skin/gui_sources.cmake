list(APPEND TARVIK_GUI_SOURCES
  skin/rect_record.cpp
  skin/skin_picture.cpp
  skin/outline_region.cpp
  skin/caption_format.cpp
  skin/delayed_tooltip.cpp
  skin/png_button.cpp
  skin/placement.cpp
  skin/screen_pictures.cpp
  skin/base_dialog.cpp
  skin/main_looks.cpp
)
