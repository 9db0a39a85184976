// The two halves of a start's fonts: checking the font list kept between runs against the disk
// (every start), and measuring it afresh (a first start, or one after a font change). Their
// whole-process targets are in bench/startup.sh; these show where the time goes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fonts/font_cache.h"
#include "platform/fonts/layer.h"

namespace {

// The host's fonts measured once, for the benchmarks to write and read back.
struct MeasuredFonts {
    std::vector<pm::PublicFont> fonts;
    std::vector<std::string> read;  // what fontconfig read
    MeasuredFonts() { pm::find_host_fonts(pm::FontSources{}, &fonts, &read); }
};

const MeasuredFonts& measured() {
    static const MeasuredFonts m;
    return m;
}

void BM_FontListCheck(benchmark::State& state) {
    const MeasuredFonts& m = measured();
    if (m.fonts.empty()) {
        state.SkipWithError("no host fonts");
        return;
    }
    char pattern[] = "/tmp/pagrel-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    const std::string path = dir + "/fonts";
    pm::write_font_cache(path, pm::FontSources{}, m.fonts, m.read);
    std::vector<pm::PublicFont> back;
    for (auto _ : state) {
        bool ok = pm::read_font_cache(path, pm::FontSources{}, &back);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["fonts"] = static_cast<double>(back.size());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

void BM_FontListMeasure(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<pm::PublicFont> fonts;
        std::vector<std::string> read;
        pm::find_host_fonts(pm::FontSources{}, &fonts, &read);
        benchmark::DoNotOptimize(fonts.data());
    }
}

}  // namespace

BENCHMARK(BM_FontListCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontListMeasure)->Unit(benchmark::kMillisecond);
