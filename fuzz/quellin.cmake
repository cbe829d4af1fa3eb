# The report descriptor parser of libQuellin: descriptors come from whatever device is plugged
# in. It links the parser alone, without the core (and without Qt).
tarvik_add_fuzz_target(report_descriptor_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/report_descriptor_fuzz.cpp
                       quellin_descriptor)
