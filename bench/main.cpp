// Runs the benchmarks and prints every ratio with its target at the end. Checks registered by
// the benchmark files run first: a baseline that does not produce what the program produces
// compares nothing, and the run stops.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/checks.h"
#include "bench/ratios.h"

int main(int argc, char** argv) {
    if (!RunBenchChecks()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
