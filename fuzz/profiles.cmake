tarvik_add_fuzzer(profile_file_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/profile_file_fuzz.cpp)
tarvik_add_fuzzer(key_table_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_table_fuzz.cpp)
