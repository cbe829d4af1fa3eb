list(APPEND TARVIK_CORE_SOURCES
  assign/default_layout.cpp
)
