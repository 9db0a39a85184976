// Speed of the line index and the row formatter, each against plain baselines over the same
// data: indexing against counting the line feeds with memchr and against a byte loop that
// stores each line's start (the faster on short lines), formatting against a plain
// table-driven loop that writes the very same rows (checked before any benchmark runs). One
// snprintf a hex row is timed too, for reference only: it is many times slower than obvious code.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_files.h"
#include "bench/checks.h"
#include "bench/ratios.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "viewer/formatter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 16,384 lines of three letters and a line feed: 65,536 bytes, of which 65,535 are read.
Bytes ShortLinesFile() {
    Bytes file;
    for (int i = 0; i < 16384; ++i) file.insert(file.end(), {'a', 'b', 'c', '\n'});
    return file;
}

const Bytes& Prose() {
    static const Bytes file = ::ProseFile(12345, "\n");
    return file;
}
const Bytes& ShortLines() {
    static const Bytes file = ShortLinesFile();
    return file;
}
// 65,535 bytes without a line feed: every line is one cut for length.
const Bytes& OneLine() {
    static const Bytes file(65535, 'x');
    return file;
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
    BenchDocument(const BenchDocument&) = delete;
    BenchDocument& operator=(const BenchDocument&) = delete;
    uint32_t Index() {
        IndexLines(document, arrived, fileSize, MaxLineLength(8), 8);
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

// The plain loop a line table starts from: every byte looked at, the start of each line stored.
// On short lines it is several times faster than one memchr call a line.
[[gnu::noinline]] size_t StoreLineStarts(const uint8_t* p, size_t size, uint32_t* starts) {
    size_t count = 0;
    starts[count++] = 0;
    for (size_t i = 0; i < size; ++i) {
        if (p[i] == '\n') starts[count++] = static_cast<uint32_t>(i + 1);
    }
    return count;
}

// The files the index is timed on, each against both baselines. The index must stay within its
// target of the faster one on every file, so each baseline has a row of its own: timed in turn
// with the memchr count, the byte loop ran at half its speed (the calls leave the branch
// predictor cold for it), which would flatter the index.
struct IndexCase {
    const char* name;         // as the row names it
    const Bytes& (*file)();   // the bytes indexed
};
const IndexCase kIndexCases[] = {
    {"64 KB of prose", Prose},
    {"16,384 short lines", ShortLines},
    {"one 64 KB line", OneLine},
};

enum class IndexBaseline { MemchrCount, ByteLoop };

void Index(benchmark::State& state, const IndexCase& c, IndexBaseline baseline) {
    BenchDocument doc(c.file());
    const uint8_t* start = doc.document.buffer;
    std::vector<uint32_t> starts(doc.arrived + 1);
    auto mine = [&] {
        doc.Restore();
        benchmark::DoNotOptimize(doc.Index());
    };
    const std::string label = std::string("index ") + c.name;
    if (baseline == IndexBaseline::MemchrCount) {
        TimeInTurn(state, label + " (index / memchr count of line feeds)", 2.0, mine, [&] {
            doc.Restore();
            benchmark::DoNotOptimize(CountLineFeeds(start, start + doc.arrived));
        });
    } else {
        TimeInTurn(state, label + " (index / byte loop storing line starts)", 2.0, mine, [&] {
            doc.Restore();
            benchmark::DoNotOptimize(StoreLineStarts(start, doc.arrived, starts.data()));
            benchmark::ClobberMemory();
        });
    }
    doc.Restore();
    doc.Index();
    state.counters["lines"] = doc.document.lineCount;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * doc.arrived);
}

const bool kIndexRegistered = [] {
    for (const IndexCase& c : kIndexCases) {
        for (IndexBaseline b : {IndexBaseline::MemchrCount, IndexBaseline::ByteLoop}) {
            const char* kind = b == IndexBaseline::MemchrCount ? "memchr/" : "loop/";
            benchmark::RegisterBenchmark((std::string("BM_Index/") + kind + c.name).c_str(),
                                         [&c, b](benchmark::State& s) { Index(s, c, b); });
        }
    }
    return true;
}();

// Without a line cut for length, the byte loop finds the very lines the index finds.
bool ByteLoopAgrees() {
    for (const Bytes* file : {&Prose(), &ShortLines()}) {
        BenchDocument doc(*file);
        std::vector<uint32_t> starts(doc.arrived + 1);
        const size_t count = StoreLineStarts(doc.document.buffer, doc.arrived, starts.data());
        if (count != doc.document.lineCount) return false;
        for (size_t i = 0; i < count; ++i)
            if (starts[i] != EntryOffset(doc.document.lineTable[i])) return false;
    }
    return true;
}

const bool kIndexChecked =
    RegisterBenchCheck("the byte loop stores the line index's line starts", ByteLoopAgrees);

// --- Formatting every row of the 64 KB prose file ---

uint32_t EndOf(const Document& d) {
    return PositionOffset(d, d.endPosition);
}

// The tables a plain formatter would use: both hex digits of every byte, what a byte shows in
// the character field of a hex row, and what it gives in a text row.
constexpr uint8_t kStop = 0;  // a line feed or ^Z ends the row
constexpr uint8_t kSkip = 1;  // a carriage return (not shown) gives nothing

struct Tables {
    std::array<char, 512> pairs{};
    std::array<char, 256> shown{};
    std::array<uint8_t, 256> text{};
    Tables() {
        const char digits[] = "0123456789ABCDEF";
        for (unsigned b = 0; b < 256; ++b) {
            pairs[2 * b] = digits[b >> 4];
            pairs[2 * b + 1] = digits[b & 15];
            shown[b] = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
            const bool kept = (b >= 32 && b <= 126) || (b >= 179 && b <= 218);
            text[b] = kept ? static_cast<uint8_t>(b) : ' ';
        }
        text['\n'] = kStop;
        text[26] = kStop;
        text['\r'] = kSkip;
        text['\t'] = '\t';
    }
};
const Tables kTables;

// A hex row: offset "XXXX:XXXX", sixteen pairs of digits ("00" past the data), sixteen
// characters ("." past the data), NUL.
void HexRowByTable(const Document& d, uint32_t row, char* out) {
    const char* digits = "0123456789ABCDEF";
    const uint32_t first = row * 16;
    const uint32_t end = EndOf(d);
    for (int i = 0; i < 4; ++i) out[i] = digits[(first >> (28 - 4 * i)) & 15];
    out[4] = ':';
    for (int i = 0; i < 4; ++i) out[5 + i] = digits[(first >> (12 - 4 * i)) & 15];
    for (uint32_t i = 0; i < 16; ++i) {
        const uint8_t b = first + i < end ? d.buffer[first + i] : 0;  // 0 shows "00" and "."
        std::memcpy(out + 9 + 2 * i, &kTables.pairs[2 * b], 2);
        out[41 + i] = kTables.shown[b];
    }
    out[57] = 0;
}

// A text row with line numbers: the number right-aligned in six, TAB, the line's bytes through
// the table up to the budget of 247, NUL.
void TextRowByTable(const Document& d, uint32_t line, char* out) {
    uint32_t number = line + 1;
    char* digit = out + 6;
    do {
        *--digit = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0 && digit > out);
    while (digit > out) *--digit = ' ';
    out[6] = '\t';
    const uint32_t start = EntryOffset(d.lineTable[line]);
    const uint32_t next = EntryOffset(d.lineTable[line + 1]);
    const uint32_t end = EndOf(d);
    const uint32_t limit = next < end ? next : end;
    uint32_t n = 7;
    for (uint32_t at = start; at < limit && n < 7 + 247; ++at) {
        const uint8_t shown = kTables.text[d.buffer[at]];
        if (shown == kStop) break;
        if (shown == kSkip) continue;
        out[n++] = static_cast<char>(shown);
    }
    out[n] = 0;
}

// The hex row by one snprintf, as a hex-dump tool might write it.
void HexRowBySnprintf(const Document& d, uint32_t row, char* out) {
    const uint32_t first = row * 16;
    const uint32_t end = EndOf(d);
    unsigned v[16];
    char chars[17];
    for (uint32_t i = 0; i < 16; ++i) {
        const uint8_t b = first + i < end ? d.buffer[first + i] : 0;
        v[i] = b;
        chars[i] = kTables.shown[b];
    }
    chars[16] = 0;
    std::snprintf(out, kRowTextSize,
                  "%04X:%04X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X%s",
                  first >> 16, first & 0xFFFF, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                  v[9], v[10], v[11], v[12], v[13], v[14], v[15], chars);
}

// The prose file as the global document, for FormatRow.
struct FormatSetup {
    BenchDocument doc{Prose()};
    FormatSetup() {
        g_document = doc.document;
        SetDefaultOptions(g_options);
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

void CallFormatRow(uint32_t r, char* text) {
    uint16_t column = 0, count = 0;
    benchmark::DoNotOptimize(FormatRow(g_document, g_options, static_cast<uint16_t>(r), text, &column, &count));
}

// Every row once, into one buffer, each row seen by the optimiser as used.
template <typename Row>
void AllRows(uint32_t rows, Row row) {
    char text[kRowTextSize + 1];
    for (uint32_t r = 0; r < rows; ++r) {
        row(r, text);
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
}

void BM_FormatHex(benchmark::State& state) {
    FormatSetup setup;
    SetHexDisplay();
    const Document& d = setup.doc.document;
    TimeInTurn(
        state, "format every hex row (FormatRow / table loop)", 1.0,
        [&] { AllRows(setup.HexRows(), CallFormatRow); },
        [&] { AllRows(setup.HexRows(), [&](uint32_t r, char* t) { HexRowByTable(d, r, t); }); });
    state.counters["rows"] = setup.HexRows();
}

void BM_FormatText(benchmark::State& state) {
    FormatSetup setup;
    SetTextDisplay();
    const Document& d = setup.doc.document;
    TimeInTurn(
        state, "format every text row, numbered (FormatRow / table loop)", 1.0,
        [&] { AllRows(setup.TextRows(), CallFormatRow); },
        [&] { AllRows(setup.TextRows(), [&](uint32_t r, char* t) { TextRowByTable(d, r, t); }); });
    state.counters["rows"] = setup.TextRows();
}

void BM_FormatHexAgainstSnprintf(benchmark::State& state) {
    FormatSetup setup;
    SetHexDisplay();
    const Document& d = setup.doc.document;
    TimeInTurn(
        state, "format every hex row (FormatRow / one snprintf a row)", 0,
        [&] { AllRows(setup.HexRows(), CallFormatRow); },
        [&] { AllRows(setup.HexRows(), [&](uint32_t r, char* t) { HexRowBySnprintf(d, r, t); }); });
}

BENCHMARK(BM_FormatHex);
BENCHMARK(BM_FormatText);
BENCHMARK(BM_FormatHexAgainstSnprintf);

// Row by row, byte for byte with the NUL, or the comparison means nothing.
template <typename Row>
bool RowsAgree(const char* kind, uint32_t rows, Row baseline) {
    char mine[kRowTextSize + 1], theirs[kRowTextSize + 1];
    for (uint32_t r = 0; r < rows; ++r) {
        std::memset(mine, '#', sizeof mine);
        std::memset(theirs, '#', sizeof theirs);
        CallFormatRow(r, mine);
        baseline(r, theirs);
        if (std::memcmp(mine, theirs, sizeof mine) != 0) {
            std::fprintf(stderr, "%s row %u differs:\n%s\n%s\n", kind, r, mine, theirs);
            return false;
        }
    }
    return true;
}

bool BaselinesAgree() {
    FormatSetup setup;
    const Document& d = setup.doc.document;
    SetHexDisplay();
    if (!RowsAgree("hex", setup.HexRows(), [&](uint32_t r, char* t) { HexRowByTable(d, r, t); }) ||
        !RowsAgree("hex", setup.HexRows(), [&](uint32_t r, char* t) { HexRowBySnprintf(d, r, t); }))
        return false;
    SetTextDisplay();
    return RowsAgree("text", setup.TextRows(),
                     [&](uint32_t r, char* t) { TextRowByTable(d, r, t); });
}

const bool kChecked =
    RegisterBenchCheck("the formatting baselines write FormatRow's rows", BaselinesAgree);

}  // namespace
