list(APPEND TARVIK_CORE_SOURCES
  keys/hook_event.cpp
  keys/key_conversions.cpp
  keys/key_functions.cpp
  keys/key_names.cpp
  keys/keyboard_picture.cpp
  keys/vk_map.cpp
)
