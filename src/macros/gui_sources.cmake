list(APPEND TARVIK_GUI_SOURCES
  macros/macro_action_list.cpp
  macros/macro_memory_meter.cpp
  macros/macro_page.cpp
)
