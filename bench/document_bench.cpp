// Speed of the line index and the row formatter, each against a plain baseline over the same
// data: indexing against counting the line feeds with memchr, formatting against building the
// same rows with snprintf. After the runs the time ratios are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "viewer/formatter.h"

#include "bench/bench_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ProseFile() { return ::ProseFile(12345, "\n"); }

// 16,384 lines of three letters and a line feed: 65,536 bytes, of which 65,535 are read.
Bytes ShortLinesFile() {
    Bytes file;
    for (int i = 0; i < 16384; ++i) file.insert(file.end(), {'a', 'b', 'c', '\n'});
    return file;
}

// 65,535 bytes without a line feed: every line is one cut for length.
Bytes OneLineFile() {
    return Bytes(65535, 'x');
}

// A document loaded from bytes as the loader does; owns its memory.
struct BenchDocument {
    Document document{};
    uint32_t fileSize = 0;
    uint32_t arrived = 0;
    uint8_t endByte = 0;  // the data byte that the end mark covers, restored before each run

    explicit BenchDocument(const Bytes& file) {
        fileSize = static_cast<uint32_t>(file.size());
        document.buffer = new uint8_t[BufferSizeFor(fileSize)];
        document.dataSize = DataSizeFor(fileSize);
        arrived = document.dataSize;
        std::memcpy(document.buffer, file.data(), arrived);
        document.lineTable = new LineEntry[kLineTableEntries];
        const uint32_t end = Index();
        endByte = end < file.size() ? file[end] : 0;
    }
    ~BenchDocument() {
        delete[] document.buffer;
        delete[] document.lineTable;
    }
    uint32_t Index() {
        IndexLines(&document, arrived, fileSize, MaxLineLength(8), 8);
        return PositionOffset(document, document.endPosition);
    }
    void Restore() { *document.endPosition = endByte; }
};

size_t CountLineFeeds(const uint8_t* p, const uint8_t* end) {
    size_t count = 0;
    while (p < end) {
        const void* hit = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (hit == nullptr) break;
        ++count;
        p = static_cast<const uint8_t*>(hit) + 1;
    }
    return count;
}

void RunIndex(benchmark::State& state, const Bytes& file) {
    BenchDocument doc(file);
    for (auto _ : state) {
        doc.Restore();
        benchmark::DoNotOptimize(doc.Index());
        benchmark::DoNotOptimize(doc.document.lineCount);
    }
    state.counters["lines"] = doc.document.lineCount;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.arrived);
}

void RunMemchr(benchmark::State& state, const Bytes& file) {
    BenchDocument doc(file);
    doc.Restore();
    const uint8_t* start = doc.document.buffer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountLineFeeds(start, start + doc.arrived));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.arrived);
}

const Bytes& Prose() {
    static const Bytes file = ProseFile();
    return file;
}
const Bytes& ShortLines() {
    static const Bytes file = ShortLinesFile();
    return file;
}
const Bytes& OneLine() {
    static const Bytes file = OneLineFile();
    return file;
}

void IndexProse(benchmark::State& s) {
    RunIndex(s, Prose());
}
void MemchrProse(benchmark::State& s) {
    RunMemchr(s, Prose());
}
void IndexShortLines(benchmark::State& s) {
    RunIndex(s, ShortLines());
}
void MemchrShortLines(benchmark::State& s) {
    RunMemchr(s, ShortLines());
}
void IndexOneLine(benchmark::State& s) {
    RunIndex(s, OneLine());
}
void MemchrOneLine(benchmark::State& s) {
    RunMemchr(s, OneLine());
}

BENCHMARK(IndexProse);
BENCHMARK(MemchrProse);
BENCHMARK(IndexShortLines);
BENCHMARK(MemchrShortLines);
BENCHMARK(IndexOneLine);
BENCHMARK(MemchrOneLine);

// --- Formatting every row of the 64 KB prose file ---

// The baselines build exactly the rows the formatter builds, the way a hex-dump tool does it:
// hex rows with one snprintf per row (offset and sixteen "%02X") and a loop for the character
// column; text rows with a per-character loop, each character written through snprintf, or,
// in the second text baseline, a filter loop and one snprintf per row for number and text.

uint32_t EndOf(const Document& d) {
    return PositionOffset(d, d.endPosition);
}

void HexRowBySnprintf(const Document& d, uint32_t row, char* out) {
    const uint32_t first = row * 16;
    const uint32_t end = EndOf(d);
    unsigned v[16];
    char chars[17];
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t position = first + i;
        const uint8_t b = position < end ? d.buffer[position] : 0;
        v[i] = position < end ? b : 0;
        chars[i] = position < end && b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
    }
    chars[16] = 0;
    std::snprintf(out, kRowTextSize,
                  "%04X:%04X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%s",
                  first >> 16, first & 0xFFFF, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                  v[9], v[10], v[11], v[12], v[13], v[14], v[15], chars);
}

char FilterForBaseline(uint8_t b) {
    return (b >= 32 && b <= 126) || (b >= 179 && b <= 218) ? static_cast<char>(b) : ' ';
}

// Calls visit(character) for each character of a text row (line numbers on, CR hidden).
template <typename Visit>
void WalkTextRow(const Document& d, uint32_t line, Visit visit) {
    const uint32_t start = EntryOffset(d.lineTable[line]);
    const uint32_t next = EntryOffset(d.lineTable[line + 1]);
    const uint32_t end = EndOf(d);
    int produced = 0;
    for (uint32_t p = start; p < end && p < next && produced < 247; ++p) {
        const uint8_t b = d.buffer[p];
        if (b == 10 || b == 26) break;
        if (b == 13) continue;
        visit(b == 9 ? '\t' : FilterForBaseline(b));
        ++produced;
    }
}

void TextRowByCharSnprintf(const Document& d, uint32_t line, char* out) {
    int n = std::snprintf(out, kRowTextSize, "%6u\t", line + 1);
    WalkTextRow(d, line, [&](char c) {
        n += std::snprintf(out + n, static_cast<size_t>(kRowTextSize - n), "%c", c);
    });
}

void TextRowByRowSnprintf(const Document& d, uint32_t line, char* out) {
    char text[247 + 1];  // the budget of a numbered row
    int n = 0;
    WalkTextRow(d, line, [&](char c) { text[n++] = c; });
    text[n] = 0;
    std::snprintf(out, kRowTextSize, "%6hu\t%s", static_cast<unsigned short>(line + 1), text);
}

// The prose file as the global document, for FormatRow.
struct FormatSetup {
    BenchDocument doc{Prose()};
    FormatSetup() {
        g_document = doc.document;
        SetDefaultOptions(&g_options);
    }
    ~FormatSetup() { g_document = Document{}; }
    uint32_t HexRows() const { return doc.document.dataSize / 16 + 1; }
    uint32_t TextRows() const { return doc.document.lineCount; }
};

void SetTextDisplay() {
    g_options.displayMode = DM_ASCII;
    g_options.lineNumbers = 1;
}

void SetHexDisplay() {
    g_options.displayMode = DM_HEX;
    g_options.lineNumbers = 0;
}

template <typename Row>
void RunRows(benchmark::State& state, uint32_t rows, Row row) {
    char text[kRowTextSize + 1];
    for (auto _ : state) {
        for (uint32_t r = 0; r < rows; ++r) {
            row(r, text);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
}

void CallFormatRow(uint32_t r, char* text) {
    uint16_t column = 0, count = 0;
    benchmark::DoNotOptimize(FormatRow(g_document, g_options, static_cast<uint16_t>(r), text, &column, &count));
}

void FormatHex(benchmark::State& state) {
    FormatSetup setup;
    SetHexDisplay();
    RunRows(state, setup.HexRows(), CallFormatRow);
}

void SnprintfHex(benchmark::State& state) {
    FormatSetup setup;
    RunRows(state, setup.HexRows(),
            [&](uint32_t r, char* text) { HexRowBySnprintf(setup.doc.document, r, text); });
}

void FormatText(benchmark::State& state) {
    FormatSetup setup;
    SetTextDisplay();
    RunRows(state, setup.TextRows(), CallFormatRow);
}

void SnprintfTextPerChar(benchmark::State& state) {
    FormatSetup setup;
    RunRows(state, setup.TextRows(),
            [&](uint32_t r, char* text) { TextRowByCharSnprintf(setup.doc.document, r, text); });
}

void SnprintfTextPerRow(benchmark::State& state) {
    FormatSetup setup;
    RunRows(state, setup.TextRows(),
            [&](uint32_t r, char* text) { TextRowByRowSnprintf(setup.doc.document, r, text); });
}

BENCHMARK(FormatHex);
BENCHMARK(SnprintfHex);
BENCHMARK(FormatText);
BENCHMARK(SnprintfTextPerChar);
BENCHMARK(SnprintfTextPerRow);

// The baselines must build the very rows the formatter builds, or the comparison means nothing.
bool BaselinesAgree() {
    FormatSetup setup;
    const Document& d = setup.doc.document;
    char mine[kRowTextSize + 1], theirs[kRowTextSize + 1];
    SetHexDisplay();
    for (uint32_t r = 0; r < setup.HexRows(); ++r) {
        CallFormatRow(r, mine);
        HexRowBySnprintf(d, r, theirs);
        if (std::strcmp(mine, theirs) != 0) {
            std::fprintf(stderr, "hex row %u differs:\n%s\n%s\n", r, mine, theirs);
            return false;
        }
    }
    SetTextDisplay();
    for (uint32_t r = 0; r < setup.TextRows(); ++r) {
        CallFormatRow(r, mine);
        TextRowByCharSnprintf(d, r, theirs);
        char other[kRowTextSize + 1];
        TextRowByRowSnprintf(d, r, other);
        if (std::strcmp(mine, theirs) != 0 || std::strcmp(mine, other) != 0) {
            std::fprintf(stderr, "text row %u differs:\n%s\n%s\n%s\n", r, mine, theirs, other);
            return false;
        }
    }
    return true;
}

// Keeps the time per iteration of every run (the median when repetitions are asked for).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && times_.count(name) == 0) {
                times_[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatio(const char* label, const char* mine, const char* baseline, double target,
                    bool atMost) const {
        const auto a = times_.find(mine);
        const auto b = times_.find(baseline);
        if (a == times_.end() || b == times_.end() || b->second == 0) return;
        const double ratio = a->second / b->second;
        std::printf("%s: %.3f (target %s %.3f)\n", label, ratio, atMost ? "<=" : ">=", target);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!BaselinesAgree()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.PrintRatio("index ratio prose (index / memchr count)", "IndexProse", "MemchrProse",
                        2.0, true);
    reporter.PrintRatio("index ratio short lines (index / memchr count)", "IndexShortLines",
                        "MemchrShortLines", 2.0, true);
    reporter.PrintRatio("index ratio one line (index / memchr count)", "IndexOneLine",
                        "MemchrOneLine", 2.0, true);
    reporter.PrintRatio("format ratio hex (FormatRow / snprintf per row)", "FormatHex",
                        "SnprintfHex", 0.2, true);
    reporter.PrintRatio("format ratio text (FormatRow / snprintf per character)", "FormatText",
                        "SnprintfTextPerChar", 0.2, true);
    reporter.PrintRatio("format ratio text (FormatRow / one snprintf per row)", "FormatText",
                        "SnprintfTextPerRow", 0.2, true);
    return 0;
}
