list(APPEND TARVIK_GUI_SOURCES
  app/command_line.cpp
  app/single_instance.cpp
)
set_source_files_properties(app/command_line.cpp PROPERTIES
  COMPILE_DEFINITIONS "TARVIK_VERSION=\"${PROJECT_VERSION}\"")
