// Speed of a search through a whole 64 KB buffer for a phrase that is not there, forward from
// the first line and backward from the last, matching case and ignoring it; and the worst
// case for the phrase comparison, where every byte starts a candidate that fails late.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "resources/ids.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "viewer/scroll.h"

#include "bench/bench_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ProseFile() { return ::ProseFile(4242, "\r\n"); }

// Puts the bytes into the one document as the loader would, without files or windows.
struct BenchDocument {
    Bytes buffer;
    std::vector<LineEntry> lines;
    explicit BenchDocument(const Bytes& file) : buffer(file), lines(kLineTableEntries) {
        SetDefaultOptions(&g_options);
        g_document = Document{};
        g_document.buffer = buffer.data();
        g_document.lineTable = lines.data();
        g_document.dataSize = static_cast<uint32_t>(file.size());
        IndexLines(&g_document, static_cast<uint32_t>(file.size()), static_cast<uint32_t>(file.size()),
                   MaxLineLength(g_options.tabInterval), g_options.tabInterval);
        // The view: the first line on top, ten rows; a line height of 1 keeps the rows simple.
        g_mainView = ScrollState{};
        g_mainView.clientHeight = 10;
        g_mainView.rowCount = static_cast<int16_t>(g_document.lineCount);
    }
    ~BenchDocument() { g_document = Document{}; }
};

void Search(benchmark::State& state, const Bytes& file, const char* phrase, uint16_t direction,
            uint16_t caseFlag) {
    BenchDocument document(file);
    if (direction == 0) g_mainView.vPos = static_cast<int16_t>(g_document.lineCount - 1);
    for (auto _ : state) {
        int found = FindInMainView(phrase, direction, caseFlag);
        benchmark::DoNotOptimize(found);
        if (found) state.SkipWithError("the phrase was found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65535);
}

void BM_SearchAbsentForward(benchmark::State& state) {
    static const Bytes file = ProseFile();
    Search(state, file, "quixotic zephyr", 1, 1);
}
BENCHMARK(BM_SearchAbsentForward);

void BM_SearchAbsentBackward(benchmark::State& state) {
    static const Bytes file = ProseFile();
    Search(state, file, "quixotic zephyr", 0, 1);
}
BENCHMARK(BM_SearchAbsentBackward);

void BM_SearchAbsentForwardIgnoringCase(benchmark::State& state) {
    static const Bytes file = ProseFile();
    Search(state, file, "Quixotic Zephyr", 1, 0);
}
BENCHMARK(BM_SearchAbsentForwardIgnoringCase);

void BM_SearchAbsentBackwardIgnoringCase(benchmark::State& state) {
    static const Bytes file = ProseFile();
    Search(state, file, "Quixotic Zephyr", 0, 0);
}
BENCHMARK(BM_SearchAbsentBackwardIgnoringCase);

// Every byte is the phrase's first character and the comparison fails only at its 31st: the
// cost stays proportional to the buffer times the phrase, never to the buffer squared.
void BM_SearchEveryByteACandidate(benchmark::State& state) {
    static const Bytes file(65535, 'a');
    Search(state, file, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 1, 1);
}
BENCHMARK(BM_SearchEveryByteACandidate);

// The baseline: the library's substring search over the same bytes, case matched, no line
// breaks standing for spaces.
void BM_BaselineStringViewFind(benchmark::State& state) {
    static const Bytes file = ProseFile();
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    for (auto _ : state) benchmark::DoNotOptimize(text.find("quixotic zephyr"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65535);
}
BENCHMARK(BM_BaselineStringViewFind);

}  // namespace
