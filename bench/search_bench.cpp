// Speed of a search through a 64 KB buffer against glibc's memmem over the same bytes, forward
// from the first line and backward from the last, matching case and ignoring it:
// - phrases that are not there: in prose with CR LF line ends, one that begins with a space, and
//   phrases whose first two characters and last one stand almost everywhere, so that nearly
//   every position is worth comparing (a^n b a^m and a periodic one in lines of a or of abc, and
//   a^29 b a in lines of a^28 b, where even its rarest character stands on every line);
// - phrases found near the far end of the scan (in prose, and a^29 b a in lines of a);
// - phrases found across a line break, which stands for a space or for nothing.
// The baseline looks for the bytes as the file holds them where the match is, so both sides find
// the same position; a backward search is held to memmem over a reversed copy of the buffer, for
// the reversed bytes, which scans as far from the same end. Ignoring case, the file has both
// cases, and the baseline is the faster of memmem over a copy folded before the timing and
// strcasestr. Before any timing, every case is checked: the search finds what the old
// byte-by-byte scan finds, and the baseline finds the same position.
#include <benchmark/benchmark.h>
#include <string.h>  // memmem, strcasestr

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/checks.h"
#include "bench/ratios.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "resources/ids.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "tests/support/reference_scan.h"
#include "viewer/scroll.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFileSize = 65535;

uint8_t Lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
}

// Every third letter or so in upper case, the same way on every run.
Bytes BothCases(Bytes file) {
    uint32_t seed = 77;
    for (uint8_t& c : file) {
        seed = seed * 1103515245u + 12345u;
        if (c >= 'a' && c <= 'z' && (seed >> 16) % 3 == 0) c = static_cast<uint8_t>(c - 32);
    }
    return file;
}

// Lines of `unit` repeated to about `width` bytes, each ended by CR LF, 65,535 bytes in all.
Bytes LinesOf(const char* unit, size_t width) {
    const std::string u(unit);
    std::string line;
    while (line.size() + u.size() <= width) line += u;
    line += "\r\n";
    Bytes file;
    while (file.size() < kFileSize) file.insert(file.end(), line.begin(), line.end());
    file.resize(kFileSize);
    return file;
}

// The bytes written over the file at `at`.
Bytes Planted(Bytes file, size_t at, const std::string& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<ptrdiff_t>(at));
    return file;
}

const std::string kA29BA = std::string(29, 'a') + "ba";
const std::string kA15BA15 = std::string(15, 'a') + "b" + std::string(15, 'a');
const std::string kPeriodic = "abcabcabcabcabcabdabcabcabcabca";   // (abc)^5 abd (abc)^4 a
const std::string kWorst = std::string(30, 'a') + "b";

// Where a planted phrase goes: near the end for a forward search, near the start for a backward
// one, at the start of a line, so that the scan crosses nearly the whole buffer either way.
size_t NearTheEnd(const Bytes& lines) {
    size_t at = kFileSize - 200;
    while (lines[at - 1] != '\n') --at;
    return at;
}
size_t NearTheStart(const Bytes& lines) {
    size_t at = 150;
    while (lines[at - 1] != '\n') ++at;
    return at;
}

Bytes Prose(bool) { return ProseFile(4242, "\r\n"); }
Bytes AllA(bool) { return Bytes(kFileSize, 'a'); }
Bytes LinesOfA(bool) { return LinesOf("a", 70); }
Bytes LinesOfAbc(bool) { return LinesOf("abc", 72); }
// a^28 b lines: the phrase's rarest character stands on every line.
Bytes LinesOfA28B(bool) { return LinesOf("aaaaaaaaaaaaaaaaaaaaaaaaaaaab", 29); }
// A phrase at the far end of the scan, as a line of its own or inside one.
Bytes ProseWithPhrase(bool backward) {
    const Bytes prose = Prose(false);
    return Planted(prose, backward ? NearTheStart(prose) : NearTheEnd(prose), "quixotic zephyr");
}
Bytes LinesOfAWithPhrase(bool backward) {
    const Bytes lines = LinesOfA(false);
    return Planted(lines, (backward ? NearTheStart(lines) : NearTheEnd(lines)) + 20, kA29BA);
}
// The phrase's two words on two lines: the break stands for the space.
Bytes ProseAcrossABreak(bool backward) {
    const Bytes prose = Prose(false);
    const size_t at = backward ? NearTheStart(prose) : NearTheEnd(prose);
    return Planted(prose, at - 8, "quixotic\r\nzephyr");
}
// a^29 b a with a line break after its twentieth a, which stands for nothing.
Bytes LinesOfAAcrossABreak(bool backward) {
    const Bytes lines = LinesOfA(false);
    const size_t at = backward ? NearTheStart(lines) : NearTheEnd(lines);
    return Planted(lines, at - 22, std::string(20, 'a') + "\r\n" + std::string(9, 'a') + "ba");
}

struct SearchCase {
    std::string name;    // for the benchmark and the ratio
    Bytes (*file)(bool backward);
    std::string phrase;  // as typed
    std::string bytes;   // as the file holds it where it is found; the phrase when absent
    bool found;          // whether the file holds it
    uint16_t direction;  // 1 forward, 0 backward
    uint16_t caseFlag;   // 1 match case, 0 ignore it
};

// Each phrase family in both directions, matching case and ignoring it.
std::vector<SearchCase> Cases() {
    struct Family {
        const char* name;
        Bytes (*file)(bool);
        std::string phrase, bytes;
        bool found;
    };
    const Family families[] = {
        {"prose", Prose, "quixotic zephyr", "quixotic zephyr", false},
        {"leading space", Prose, " quixotic zephyr", " quixotic zephyr", false},
        {"a^30 b in all a", AllA, kWorst, kWorst, false},
        {"a^29 b a in lines of a", LinesOfA, kA29BA, kA29BA, false},
        {"a^15 b a^15 in lines of a", LinesOfA, kA15BA15, kA15BA15, false},
        {"periodic (abc)^5 abd (abc)^4 a in lines of abc", LinesOfAbc, kPeriodic, kPeriodic, false},
        {"a^29 b a in lines of a^28 b", LinesOfA28B, kA29BA, kA29BA, false},
        {"prose, found at the far end", ProseWithPhrase, "quixotic zephyr", "quixotic zephyr", true},
        {"a^29 b a in lines of a, found at the far end", LinesOfAWithPhrase, kA29BA, kA29BA, true},
        {"prose, found across a line break", ProseAcrossABreak, "quixotic zephyr",
         "quixotic\r\nzephyr", true},
        {"a^29 b a, found across a line break", LinesOfAAcrossABreak, kA29BA,
         std::string(20, 'a') + "\r\n" + std::string(9, 'a') + "ba", true},
    };
    std::vector<SearchCase> cases;
    for (const Family& f : families) {
        for (uint16_t direction : {1, 0}) {
            for (uint16_t caseFlag : {1, 0}) {
                const std::string name = std::string(f.name) + (direction ? " forward" : " backward") +
                                         (caseFlag ? ", case matched" : ", case ignored");
                cases.push_back({name, f.file, f.phrase, f.bytes, f.found, direction, caseFlag});
            }
        }
    }
    return cases;
}

const std::vector<SearchCase>& AllCases() {
    static const std::vector<SearchCase> cases = Cases();
    return cases;
}

// Puts the bytes into the one document as the loader would, without files or windows.
struct BenchDocument {
    Bytes buffer;
    std::vector<LineEntry> lines;
    explicit BenchDocument(const Bytes& file) : buffer(file), lines(kLineTableEntries) {
        SetDefaultOptions(g_options);
        g_document = Document{};
        g_document.buffer = buffer.data();
        g_document.lineTable = lines.data();
        g_document.dataSize = static_cast<uint32_t>(file.size());
        IndexLines(g_document, static_cast<uint32_t>(file.size()),
                   static_cast<uint32_t>(file.size()), MaxLineLength(g_options.tabInterval),
                   g_options.tabInterval);
        // The view: ten rows; a line height of 1 keeps the rows simple.
        g_mainView = ScrollState{};
        g_mainView.clientHeight = 10;
        g_mainView.rowCount = static_cast<int16_t>(g_document.lineCount);
    }
    ~BenchDocument() { g_document = Document{}; }
};

// A search as the Find dialog starts it, from the first line forward or the last backward.
int32_t SearchFromTheView(const SearchCase& c) {
    g_mainView.vPos = c.direction == 1 ? 0 : static_cast<int16_t>(g_document.lineCount - 1);
    g_document.matchPosition = nullptr;
    if (FindInMainView(c.phrase.c_str(), c.direction, c.caseFlag) == 0) return kNoPosition;
    return PositionOffset(g_document, g_document.matchPosition);
}

// What the baseline searches: the file (reversed for a backward search, folded for memmem when
// case is ignored, NUL-terminated for strcasestr) and the bytes it looks for, the same way.
struct Baseline {
    Bytes text;          // as memmem reads it
    Bytes strings;       // as strcasestr reads it: the file's own cases, a NUL behind
    std::string needle;  // for memmem
    std::string caseNeedle;  // for strcasestr
    bool backward;

    Baseline(const Bytes& file, const SearchCase& c) : backward(c.direction == 0) {
        text = file;
        needle = c.bytes;
        if (backward) {
            std::reverse(text.begin(), text.end());
            std::reverse(needle.begin(), needle.end());
        }
        strings = text;
        strings.push_back(0);
        caseNeedle = needle;
        if (c.caseFlag == 0) {
            for (uint8_t& b : text) b = Lower(b);
            for (char& b : needle) b = static_cast<char>(Lower(static_cast<uint8_t>(b)));
        }
    }
    // The file offset of the first byte of what memmem or strcasestr found at `at` in `from`, as a
    // search in the file's direction reports it.
    int32_t Offset(const void* at, const Bytes& from) const {
        if (at == nullptr) return kNoPosition;
        const size_t r = static_cast<size_t>(static_cast<const uint8_t*>(at) - from.data());
        return static_cast<int32_t>(backward ? text.size() - r - needle.size() : r);
    }
    const void* Memmem() const { return memmem(text.data(), text.size(), needle.data(), needle.size()); }
    const void* Strcasestr() const {
        return strcasestr(reinterpret_cast<const char*>(strings.data()), caseNeedle.c_str());
    }
    int32_t MemmemOffset() const { return Offset(Memmem(), text); }
    int32_t StrcasestrOffset() const { return Offset(Strcasestr(), strings); }
};

// The file of a case: both cases when case is ignored.
Bytes FileOf(const SearchCase& c) {
    const Bytes file = c.file(c.direction == 0);
    return c.caseFlag == 0 ? BothCases(file) : file;
}

// Ignoring case, the phrase is typed in upper case; the file holds both.
SearchCase Typed(SearchCase c) {
    for (char& b : c.phrase)
        if (c.caseFlag == 0 && b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    return c;
}

bool CheckCase(const SearchCase& c) {
    const Bytes file = FileOf(c);
    const Baseline baseline(file, c);
    const int32_t byBaseline = baseline.MemmemOffset();
    BenchDocument document(file);
    const int32_t bySearch = SearchFromTheView(Typed(c));
    g_mainView.vPos = c.direction == 1 ? 0 : static_cast<int16_t>(g_document.lineCount - 1);
    const VisibleLines view{FirstVisibleLine(g_mainView, g_document, g_options),
                            LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options)};
    const uint32_t from = EntryOffset(g_document.lineTable[c.direction == 1 ? view.first : view.last]);
    const int32_t byReference = ReferenceScan(g_search, g_document, static_cast<uint16_t>(from), true);
    const int32_t byStrcasestr = c.caseFlag == 0 ? baseline.StrcasestrOffset() : byBaseline;
    const bool expectedFound = c.found ? byBaseline != kNoPosition : byBaseline == kNoPosition;
    const bool same = bySearch == byReference && bySearch == byBaseline && byStrcasestr == byBaseline;
    if (!same || !expectedFound)
        std::fprintf(stderr, "%s: search %d, old scan %d, memmem %d, strcasestr %d\n", c.name.c_str(),
                     bySearch, byReference, byBaseline, byStrcasestr);
    return same && expectedFound;
}

bool CheckAllCases() {
    bool all = true;
    for (const SearchCase& c : AllCases()) all = CheckCase(c) && all;
    return all;
}

const bool kChecked =
    RegisterBenchCheck("the search, the old scan and memmem find the same positions", CheckAllCases);

void Search(benchmark::State& state, const SearchCase& c) {
    const Bytes file = FileOf(c);
    const Baseline baseline(file, c);
    BenchDocument document(file);
    const SearchCase typed = Typed(c);
    const std::string label = "search " + c.name +
                              (c.caseFlag ? " (search / memmem)"
                                          : " (search / the faster of memmem, folded, and strcasestr)");
    auto mine = [&] { benchmark::DoNotOptimize(SearchFromTheView(typed)); };
    auto byMemmem = [&] { benchmark::DoNotOptimize(baseline.Memmem()); };
    auto byStrcasestr = [&] { benchmark::DoNotOptimize(baseline.Strcasestr()); };
    if (c.caseFlag == 1) {
        TimeInTurn(state, label, 2.0, mine, byMemmem);
    } else {
        TimeInTurn(state, label, 3.0, mine, byMemmem, byStrcasestr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

const bool kRegistered = [] {
    for (const SearchCase& c : AllCases()) {
        benchmark::RegisterBenchmark(("BM_Search/" + c.name).c_str(),
                                     [&c](benchmark::State& s) { Search(s, c); });
    }
    return true;
}();

}  // namespace
