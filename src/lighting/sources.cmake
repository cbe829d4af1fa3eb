list(APPEND TARVIK_CORE_SOURCES
  lighting/colour.cpp
  lighting/colour_slots.cpp
  lighting/effect_list.cpp
  lighting/lighting_block.cpp
  lighting/lighting_engine.cpp
  lighting/panel_rules.cpp
  lighting/user_colour_files.cpp
  lighting/user_colours.cpp
)
