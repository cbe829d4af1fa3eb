# The simulated keyboard's inputs from its sockets (and its memory file). Linked against the
# simulator alone: like the simulator, the fuzzer uses no host code.
tarvik_add_fuzz_target(simkbd_wire_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/simkbd_wire_fuzz.cpp
                       simkbd_engine)
