list(APPEND TARVIK_CORE_SOURCES
  text/language_table.cpp
  text/language_texts.cpp
)
