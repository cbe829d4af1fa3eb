# The simulated keyboard's inputs from its sockets (and its memory file). Linked against the
# simulator alone: like the simulator, the fuzzer uses no host code.
add_executable(simkbd_wire_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/simkbd_wire_fuzz.cpp)
target_compile_options(simkbd_wire_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(simkbd_wire_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(simkbd_wire_fuzz PRIVATE simkbd_engine)
