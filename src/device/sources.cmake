list(APPEND TARVIK_CORE_SOURCES
  device/command_channel.cpp
  device/device_link.cpp
  device/device_result.cpp
  device/device_session.cpp
  device/frame.cpp
  device/keyboard_commands.cpp
  device/quellin_library.cpp
  device/serial_worker.cpp
  device/start_device_link.cpp
)
