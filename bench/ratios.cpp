#include "bench/ratios.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Sample {
    double weight;      // how long the benchmark call ran, ns
    double ratio;       // its median ratio
    double mineNs;      // its median time of the measured side
    double baselineNs;  // and of the baseline
};

struct Entry {
    std::string label;
    double target = 0;
    std::vector<Sample> samples;
    std::string skipped;  // why it was not measured; empty when it was
    std::string unit;     // for a figure: its unit; empty for a ratio
    double figure = 0;    // for a figure: the largest value noted
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Entry& EntryFor(const std::string& label, double target) {
    for (Entry& e : Entries())
        if (e.label == label) return e;
    Entries().push_back(Entry{label, target, {}, {}, {}, 0});
    return Entries().back();
}

// The median of what the calls that ran long enough measured.
double Kept(const std::vector<Sample>& samples, double Sample::*field) {
    double longest = 0;
    for (const Sample& s : samples) longest = std::max(longest, s.weight);
    std::vector<double> kept;
    for (const Sample& s : samples)
        if (s.weight >= longest / 4) kept.push_back(s.*field);
    return bench_timing::MedianOf(kept);
}

// Times of a few nanoseconds to several milliseconds, in the unit that reads best.
std::string Duration(double ns) {
    char text[32];
    if (ns >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    } else if (ns >= 1e3) {
        std::snprintf(text, sizeof text, "%.1f us", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    }
    return text;
}

}  // namespace

double bench_timing::MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

void NoteRatio(const std::string& label, double target, double weight, double ratio, double mineNs,
               double baselineNs) {
    EntryFor(label, target).samples.push_back(Sample{weight, ratio, mineNs, baselineNs});
}

void NoteFigure(const std::string& label, double value, const std::string& unit, double target) {
    Entry& e = EntryFor(label, target);
    if (e.unit.empty() || value > e.figure) e.figure = value;
    e.unit = unit;
}

void NoteSkipped(const std::string& label, double target, const std::string& why) {
    EntryFor(label, target).skipped = why;
}

int PrintRatios() {
    int missed = 0;
    std::printf("\n");
    for (const Entry& e : Entries()) {
        if (!e.unit.empty()) {
            if (e.figure > e.target) ++missed;
            std::printf("%s: %.0f %s (target <= %.0f %s)\n", e.label.c_str(), e.figure,
                        e.unit.c_str(), e.target, e.unit.c_str());
            continue;
        }
        if (e.samples.empty()) {
            std::printf("%s: skipped (target <= %.2f; %s)\n", e.label.c_str(), e.target,
                        e.skipped.empty() ? "not run" : e.skipped.c_str());
            continue;
        }
        const double ratio = Kept(e.samples, &Sample::ratio);
        const std::string times = Duration(Kept(e.samples, &Sample::mineNs)) + " / " +
                                  Duration(Kept(e.samples, &Sample::baselineNs));
        if (e.target <= 0) {
            std::printf("%s: %.3f (for reference; %s)\n", e.label.c_str(), ratio, times.c_str());
            continue;
        }
        if (ratio > e.target) ++missed;
        std::printf("%s: %.2f (target <= %.2f; %s)\n", e.label.c_str(), ratio, e.target,
                    times.c_str());
    }
    return missed;
}
