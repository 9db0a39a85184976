// Runs the benchmarks and prints every ratio with its target at the end. Checks registered by
// the benchmark files run first: a baseline that does not produce what the program produces
// compares nothing, and the run stops. Exit status 0 when every target was met, 3 when one or
// more were missed (the whole report is printed all the same), 1 when a check failed or the
// arguments were wrong.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/checks.h"
#include "bench/ratios.h"

namespace {
constexpr int kTargetMissed = 3;  // the exit status when a target was missed
}  // namespace

int main(int argc, char** argv) {
    if (!RunBenchChecks()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int missed = PrintRatios();
    if (missed == 0) return 0;
    std::fprintf(stderr, "pagrel_bench: %d target%s missed\n", missed, missed == 1 ? "" : "s");
    return kTargetMissed;
}
