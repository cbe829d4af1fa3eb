# The report descriptor parser of libQuellin: descriptors come from whatever device is plugged
# in. It links the parser alone, without the core (and without Qt).
add_executable(report_descriptor_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/report_descriptor_fuzz.cpp)
target_compile_options(report_descriptor_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(report_descriptor_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(report_descriptor_fuzz PRIVATE quellin_descriptor)
