list(APPEND TARVIK_GUI_SOURCES
  app/command_line.cpp
  app/single_instance.cpp
  app/ui_call.cpp
  app/window_sink.cpp
  app/ui_prompter.cpp
  app/queued_views.cpp
  app/busy_indicator.cpp
  app/main_buttons.cpp
  app/key_button_looks.cpp
  app/main_lighting.cpp
  app/tarvik_dlg.cpp
  app/tarvik_dlg_work.cpp
  app/tarvik_dlg_assign.cpp
  app/tarvik_dlg_scene.cpp
  app/tarvik_dlg_lighting.cpp
  app/tarvik_app.cpp
)
set_source_files_properties(app/command_line.cpp PROPERTIES
  COMPILE_DEFINITIONS "TARVIK_VERSION=\"${PROJECT_VERSION}\"")
