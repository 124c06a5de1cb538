// The main of the benchmarks that build tiles: the allocator keeps freed tile memory as the
// game's own main has it, then the benchmarks run as BENCHMARK_MAIN would run them.
#pragma once

#include <benchmark/benchmark.h>

#include "map/tile_memory.h"

inline int run_tile_benchmarks(int argc, char** argv) {
    map::keep_freed_tile_memory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
