tarvik_add_fuzzer(ini_reader_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ini_reader_fuzz.cpp)
