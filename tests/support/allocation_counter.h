// Counts every heap allocation of the program that links this (the global operator new is
// replaced), so tests and benchmarks can show that a piece of code allocates nothing.
#pragma once

namespace tarvik::testing {

// Allocations made by the whole program so far; -1 when they are not counted (a sanitizer
// build, whose runtime owns operator new).
long AllocationCount();

}  // namespace tarvik::testing
