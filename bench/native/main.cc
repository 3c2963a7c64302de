// One entry point for all native benchmarks in this folder.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
