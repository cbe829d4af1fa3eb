list(APPEND TARVIK_CORE_SOURCES
  assign/assignment_controls.cpp
  assign/assignment_editor.cpp
  assign/assignment_target.cpp
  assign/default_layout.cpp
  assign/dialog_placement.cpp
  assign/key_button_text.cpp
  assign/key_capture.cpp
  assign/key_hook_routing.cpp
  assign/key_table_codec.cpp
  assign/key_text_table.cpp
  assign/keyboard_transfer.cpp
  assign/restore_defaults.cpp
  assign/settings_image.cpp
)
