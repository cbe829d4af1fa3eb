tarvik_add_fuzzer(userd_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/userd_fuzz.cpp)
