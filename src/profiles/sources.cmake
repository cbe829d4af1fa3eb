list(APPEND TARVIK_CORE_SOURCES
  profiles/config_block.cpp
  profiles/device_profile.cpp
  profiles/discard_edits.cpp
  profiles/profile_commands.cpp
  profiles/profile_file.cpp
  profiles/profile_header.cpp
  profiles/profile_list.cpp
  profiles/scene_switch.cpp
)
