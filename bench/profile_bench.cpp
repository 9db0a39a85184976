// Cost of the profile at its largest: reading the settings record from a file just under the
// 1 MB bound that holds nothing but line feeds before it (the most lines), or short keys (the
// most lines to take apart), and rewriting the record in such a file. Each read opens and reads
// the whole file, as start-up does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/profile/profile.h"

namespace {

constexpr size_t kBound = 1u << 20;
const std::string kRecord = "[Pagrel]\nOptions=hex:" + std::string(100, '0') + "\n";

// A temporary profile that holds filler up to the bound, then the record.
struct BenchProfile {
    std::string dir, path;
    explicit BenchProfile(const std::string& line) {
        char pattern[] = "/tmp/pagrel-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        path = dir + "/OS2.INI";
        std::string text = "[Filler]\n";
        while (text.size() + line.size() + kRecord.size() <= kBound) text += line;
        text += kRecord;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        pm::profile_use_file(path.c_str());
    }
    ~BenchProfile() {
        pm::profile_use_file(nullptr);
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
};

void RunRead(benchmark::State& state, const std::string& line) {
    BenchProfile profile(line);
    char record[50];
    for (auto _ : state) {
        uint32_t size = sizeof record;
        if (!pm::profile_read("Pagrel", "Options", record, &size)) state.SkipWithError("no record");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kBound));
}

void RunWrite(benchmark::State& state, const std::string& line) {
    BenchProfile profile(line);
    char record[50] = {8};
    for (auto _ : state) {
        if (pm::profile_write("Pagrel", "Options", record, sizeof record) !=
            pm::ProfileStatus::kWritten)
            state.SkipWithError("write failed");
    }
}

void ReadAfterLineFeeds(benchmark::State& s) {
    RunRead(s, "\n");
}
void ReadAfterKeys(benchmark::State& s) {
    RunRead(s, "k=v\n");
}
void WriteAfterKeys(benchmark::State& s) {
    RunWrite(s, "k=v\n");
}

BENCHMARK(ReadAfterLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAfterKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAfterKeys)->Unit(benchmark::kMillisecond);

}  // namespace
