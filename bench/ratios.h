// Ratios of two timings, printed together at the end of a run, each beside its target. The two
// sides of a ratio are timed in turn within one benchmark, so that a change in the machine's load
// between two separate runs does not enter it: the ratio is the median of the iterations' ratios.
//
// Every ratio is printed on a line of its own, read by bench/run:
//   LABEL: VALUE (target <= TARGET; DETAIL)
// A target of 0 marks a ratio printed for reference only:
//   LABEL: VALUE (for reference; DETAIL)
// and one that could not be measured is printed as
//   LABEL: skipped (target <= TARGET; WHY)
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

// Notes one measurement of a ratio. The framework calls a benchmark several times while it
// settles the iteration count; weight is how long this call ran (ns), and only the calls that ran
// at least a quarter as long as the longest one count at the end.
void NoteRatio(const std::string& label, double target, double weight, double ratio, double mineNs,
               double baselineNs);

// Notes that a ratio could not be measured, and why; printed as "skipped", never as met.
void NoteSkipped(const std::string& label, double target, const std::string& why);

// Notes a figure that is not a ratio (a count of bytes, say), with its unit and the most it may be:
//   LABEL: VALUE UNIT (target <= TARGET UNIT)
void NoteFigure(const std::string& label, double value, const std::string& unit, double target);

// Prints every noted ratio in the order first noted; returns how many missed their target.
int PrintRatios();

namespace bench_timing {

using Clock = std::chrono::steady_clock;

inline double Nanoseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
}

// The middle value of an odd count, the mean of the two middle ones of an even count; 0 for none.
double MedianOf(std::vector<double> values);

}  // namespace bench_timing

// Runs mine and each baseline once per iteration, each timed by itself, and notes the ratio mine /
// the fastest baseline of that iteration under label. The side that runs first changes from one
// iteration to the next, so that whatever the first run leaves in the caches (or costs in them)
// falls on every side alike.
template <typename Mine, typename... Baselines>
void TimeInTurn(benchmark::State& state, const std::string& label, double target, Mine mine,
                Baselines... baselines) {
    using namespace bench_timing;
    constexpr size_t kSides = 1 + sizeof...(Baselines);
    std::vector<double> mineNs, baselineNs, ratios;
    const Clock::time_point start = Clock::now();
    size_t first = 0;   // the side that runs first in this iteration: 0 mine, then the baselines
    for (auto _ : state) {
        double ns[kSides] = {};
        for (size_t k = 0; k < kSides; ++k) {
            const size_t side = (first + k) % kSides;
            size_t i = 0;
            auto run = [&](auto& f) {
                if (i++ != side) return;
                const Clock::time_point t0 = Clock::now();
                f();
                benchmark::ClobberMemory();
                ns[side] = Nanoseconds(t0, Clock::now());
            };
            run(mine);
            (run(baselines), ...);
        }
        first = (first + 1) % kSides;
        double fastest = ns[1];
        for (size_t side = 2; side < kSides; ++side) fastest = ns[side] < fastest ? ns[side] : fastest;
        mineNs.push_back(ns[0]);
        baselineNs.push_back(fastest);
        ratios.push_back(ns[0] / (fastest > 0 ? fastest : 1));
    }
    if (ratios.empty()) return;
    const double ratio = MedianOf(ratios);
    NoteRatio(label, target, Nanoseconds(start, Clock::now()), ratio, MedianOf(mineNs),
              MedianOf(baselineNs));
    state.counters["ratio"] = ratio;
}
