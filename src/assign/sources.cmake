list(APPEND TARVIK_CORE_SOURCES
  assign/default_layout.cpp
  assign/key_button_text.cpp
  assign/key_table_codec.cpp
  assign/key_text_table.cpp
  assign/keyboard_transfer.cpp
  assign/settings_image.cpp
)
