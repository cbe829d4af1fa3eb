list(APPEND TARVIK_CORE_SOURCES
  platform/program_folder.cpp
)
