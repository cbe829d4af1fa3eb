tarvik_add_fuzzer(macro_area_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/macro_area_fuzz.cpp)
