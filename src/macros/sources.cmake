list(APPEND TARVIK_CORE_SOURCES
  macros/macro_area.cpp
  macros/macro_record.cpp
)
