find_package(benchmark REQUIRED)
add_executable(macro_area_bench ${CMAKE_CURRENT_SOURCE_DIR}/macro_area_bench.cpp)
target_link_libraries(macro_area_bench PRIVATE benchmark::benchmark tarvik_core)
tarvik_warnings(macro_area_bench)
