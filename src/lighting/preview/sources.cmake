list(APPEND TARVIK_CORE_SOURCES
  lighting/preview/effect_preview.cpp
  lighting/preview/preview_random.cpp
  lighting/preview/wave_set.cpp
)
