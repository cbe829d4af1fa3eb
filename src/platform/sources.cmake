list(APPEND TARVIK_CORE_SOURCES
  platform/program_folder.cpp
)
list(APPEND TARVIK_CORE_SOURCES
  platform/ini_document.cpp
  platform/profile_strings.cpp
  platform/paths.cpp
  platform/app_settings.cpp
  platform/monotonic_clock.cpp
)
list(APPEND TARVIK_CORE_SOURCES
  platform/native_key_event.cpp
  platform/evdev_scan_codes.cpp
  platform/key_symbol_virtual_keys.cpp
)
