find_package(benchmark REQUIRED)
add_executable(preview_bench ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
target_link_libraries(preview_bench PRIVATE benchmark::benchmark tarvik_core tarvik_allocation_counter)
tarvik_warnings(preview_bench)
