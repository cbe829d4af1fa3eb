list(APPEND TARVIK_CORE_SOURCES
  macros/macro_action_edits.cpp
  macros/macro_area.cpp
  macros/editor_macro_side.cpp
  macros/macro_editor.cpp
  macros/macro_memory.cpp
  macros/macro_record.cpp
  macros/macro_recorder.cpp
  macros/macro_references.cpp
)
