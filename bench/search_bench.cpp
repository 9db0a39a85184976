// Speed of a search through a whole 64 KB buffer for a phrase that is not there, against glibc's
// memmem over the same bytes: forward from the first line and backward from the last, matching
// case and ignoring it, on prose with CR LF line ends, with a phrase that begins with a space,
// and on the worst case for the phrase comparison (every byte starts a candidate that fails only
// at the phrase's last character). memmem matches case and knows no line breaks standing for
// spaces: it is the floor that the search is held to.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "bench/bench_files.h"
#include "bench/ratios.h"
#include "document/document.h"
#include "document/line_index.h"
#include "resources/ids.h"
#include "search/search.h"
#include "viewer/scroll.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes& Prose() {
    static const Bytes file = ::ProseFile(4242, "\r\n");
    return file;
}

const Bytes& AllA() {
    static const Bytes file(65535, 'a');
    return file;
}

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
        IndexLines(&g_document, static_cast<uint32_t>(file.size()),
                   static_cast<uint32_t>(file.size()), MaxLineLength(g_options.tabInterval),
                   g_options.tabInterval);
        // The view: the first line on top, ten rows; a line height of 1 keeps the rows simple.
        g_mainView = ScrollState{};
        g_mainView.clientHeight = 10;
        g_mainView.rowCount = static_cast<int16_t>(g_document.lineCount);
    }
    ~BenchDocument() { g_document = Document{}; }
};

struct SearchCase {
    const char* name;  // for the benchmark and the ratio
    const Bytes& (*file)();
    const char* phrase;  // as typed; absent from the file in every case
    uint16_t direction;  // 1 forward, 0 backward
    uint16_t caseFlag;   // 1 match case, 0 ignore it
};

std::string Lower(const char* text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

void Search(benchmark::State& state, const SearchCase& c) {
    BenchDocument document(c.file());
    if (c.direction == 0) g_mainView.vPos = static_cast<int16_t>(g_document.lineCount - 1);
    // memmem looks for the phrase as it stands in the file's case.
    const std::string needle = Lower(c.phrase);
    const uint8_t* bytes = document.buffer.data();
    const size_t size = document.buffer.size();
    bool found = false;
    const std::string label = std::string("search ") + c.name + " (search / memmem)";
    TimeInTurn(
        state, label, c.caseFlag == 1 ? 2.0 : 3.0,
        [&] { found |= StartSearch(c.phrase, c.direction, c.caseFlag) != 0; },
        [&] { benchmark::DoNotOptimize(memmem(bytes, size, needle.data(), needle.size())); });
    if (found) state.SkipWithError("the phrase was found");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65535);
}

constexpr const char* kQuixotic = "Quixotic Zephyr";
constexpr const char* kSpaced = " Quixotic Zephyr";
constexpr const char* kWorst = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab";

const SearchCase kCases[] = {
    {"prose forward, case matched", Prose, "quixotic zephyr", 1, 1},
    {"prose backward, case matched", Prose, "quixotic zephyr", 0, 1},
    {"prose forward, case ignored", Prose, kQuixotic, 1, 0},
    {"prose backward, case ignored", Prose, kQuixotic, 0, 0},
    {"leading space forward, case matched", Prose, " quixotic zephyr", 1, 1},
    {"leading space backward, case matched", Prose, " quixotic zephyr", 0, 1},
    {"leading space forward, case ignored", Prose, kSpaced, 1, 0},
    {"leading space backward, case ignored", Prose, kSpaced, 0, 0},
    {"worst case forward, case matched", AllA, kWorst, 1, 1},
    {"worst case backward, case matched", AllA, kWorst, 0, 1},
    {"worst case forward, case ignored", AllA, kWorst, 1, 0},
    {"worst case backward, case ignored", AllA, kWorst, 0, 0},
};

const bool kRegistered = [] {
    for (const SearchCase& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Search/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { Search(s, c); });
    }
    return true;
}();

}  // namespace
