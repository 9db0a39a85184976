// Find, Next and Reverse, with the view moved and resized between them, on any buffer and
// phrase and in both cases. After every step the result, the match, the direction and the row
// the view centres must equal a naive model that moves one byte at a time as the rule says.
// From any position, the stepped scan finds what the old byte-by-byte scan finds; and the
// candidate tests give, on every vector path the machine has, the positions a byte-by-byte
// reading of the tests gives, never leaving out one where the phrase matches; and the skipping
// pass leaves out no position where it matches.
//
// Input: from the end, the document's choices and then one step after another; the file's
// bytes are what is left at the front. A phrase is either typed bytes or a piece of the file
// with its letters' case changed and its line breaks turned into spaces, so that matches occur,
// or one made to nearly match almost everywhere (x^n y x^m, a periodic piece with a defect).
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "fuzz/support/document_index.h"
#include "fuzz/support/fuzz_support.h"
#include "resources/ids.h"
#include "search/candidates.h"
#include "search/find_dialog.h"
#include "search/phrase_skip.h"
#include "search/search.h"
#include "tests/support/reference_scan.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

constexpr int kMostSteps = 24;
constexpr int32_t kNone = -1;
constexpr uint32_t kLargestFile = 0x20000;

// The search as the model keeps it.
struct ModelSearch {
    std::string pattern;  // folded when case is ignored
    uint16_t direction = 0;
    uint16_t caseFlag = 0;
    int32_t match = kNone;  // the match position
    uint16_t matchLength = 0;
    int16_t vPos = 0;  // the view's top row
};

ModelSearch g_model;

uint8_t Fold(uint8_t b) {
    return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b;
}

bool IsBreak(uint8_t b) {
    return b == 13 || b == 10;
}

uint8_t ByteAt(uint32_t p) {
    return g_document.buffer[p];
}

// The neighbouring position, or kNone: forward stops at the data's last byte and before a ^Z.
int32_t Step(int32_t p, uint16_t direction) {
    if (p == 0xFFFF) return kNone;
    if (direction != 1) return p == 0 ? kNone : p - 1;
    const int32_t size = static_cast<int32_t>(g_document.dataSize);
    if (size == 0 || p >= size - 1) return kNone;
    return ByteAt(p + 1) == 26 ? kNone : p + 1;
}

uint8_t Compared(uint8_t b) {
    return g_model.caseFlag == 0 ? Fold(b) : b;
}

// Forward through the file whatever the direction; a line break of one or two bytes stands for
// a space of the phrase or for nothing.
bool MatchAt(int32_t p) {
    const std::string& pattern = g_model.pattern;
    const size_t n = pattern.size();
    auto at = [&](size_t i) { return i < n ? static_cast<uint8_t>(pattern[i]) : 0; };
    size_t i = 0;
    while (i < n) {
        if (IsBreak(ByteAt(p))) {
            if ((p = Step(p, 1)) == kNone) return false;
            if (IsBreak(ByteAt(p)) && (p = Step(p, 1)) == kNone) return false;
            if (at(i) == ' ' && ByteAt(p) != ' ') ++i;
        }
        if (Compared(ByteAt(p)) != at(i)) return i == n;
        ++i;
        if ((p = Step(p, 1)) == kNone) return i >= n;
    }
    return i == n;
}

int16_t Fit() {
    return static_cast<int16_t>(g_mainView.clientHeight / g_fontMetrics.lineHeight);
}

bool Hex() {
    return (g_options.displayMode & DM_HEX) != 0;
}

// The smallest of the lines before the last that starts at or after the offset, else the last.
uint16_t LineAtOrAfter(uint32_t offset) {
    const uint32_t count = g_document.lineCount;
    if (count == 0) return 0;
    for (uint32_t line = 0; line + 1 < count; ++line)
        if (EntryOffset(g_document.lineTable[line]) >= offset) return static_cast<uint16_t>(line);
    return static_cast<uint16_t>(count - 1);
}

uint16_t FirstLine() {
    if (!Hex()) return static_cast<uint16_t>(g_model.vPos);
    return LineAtOrAfter(static_cast<uint16_t>(g_model.vPos * 16));
}

uint16_t LastLine() {
    const int16_t below = static_cast<int16_t>(g_model.vPos + Fit());
    if (!Hex()) {
        const int16_t last = static_cast<int16_t>(g_mainView.rowCount - 1);
        return static_cast<uint16_t>(below < last ? below : last);
    }
    const uint32_t offset = static_cast<uint32_t>(below) * 16u;
    if (offset > 0xFFFF) return g_document.lineCount ? g_document.lineCount - 1 : 0;
    return LineAtOrAfter(offset);
}

// A start line past the last is the last one; a document without lines, or a line that starts
// beyond the data, gives nothing to search.
int32_t LineStart(uint16_t line) {
    if (g_document.lineCount == 0) return kNone;
    if (line >= g_document.lineCount) line = g_document.lineCount - 1;
    const uint32_t start = EntryOffset(g_document.lineTable[line]);
    return start < g_document.dataSize ? static_cast<int32_t>(start) : kNone;
}

// The last line whose start is at or before p.
uint16_t LineHolding(int32_t p) {
    uint16_t holding = 0;
    for (uint32_t line = 0; line < g_document.lineCount; ++line)
        if (EntryOffset(g_document.lineTable[line]) <= static_cast<uint32_t>(p)) holding = line;
    return holding;
}

int ModelRun(uint16_t command, uint16_t startMode) {
    int32_t p;
    if (g_model.match == kNone || startMode == kStartFromView) {
        p = LineStart(g_model.direction == 1 ? FirstLine() : LastLine());
    } else {
        p = g_model.match;
    }
    if (command == IDM_REVERSE) g_model.direction = g_model.direction == 1 ? 0 : 1;
    if (p == kNone) return 0;
    if (command != IDM_FIND && (p = Step(p, g_model.direction)) == kNone) return 0;
    const uint32_t end = PositionOffset(g_document, g_document.endPosition);
    const uint8_t first = g_model.pattern.empty() ? 0 : static_cast<uint8_t>(g_model.pattern[0]);
    // The end mark is never part of a match.
    while (!(static_cast<uint32_t>(p) < end && Compared(ByteAt(p)) == first && MatchAt(p))) {
        if ((p = Step(p, g_model.direction)) == kNone) return 0;
    }
    g_model.match = p;
    g_model.matchLength = static_cast<uint16_t>(g_model.pattern.size());
    const int16_t row = static_cast<int16_t>(Hex() ? p / 16 : LineHolding(p));
    const int16_t top = static_cast<int16_t>(row - Fit() / 2);
    g_model.vPos = top < 0 ? 0 : top;
    return 1;
}

int ModelFind(const std::string& typed, uint16_t direction, uint16_t caseFlag) {
    g_model.direction = direction;
    g_model.caseFlag = caseFlag;
    g_model.pattern = typed.substr(0, typed.find('\0')).substr(0, kPatternSize - 1);
    if (caseFlag == 0)
        for (char& c : g_model.pattern) c = static_cast<char>(Fold(static_cast<uint8_t>(c)));
    return ModelRun(IDM_FIND, kStartFromView);
}

void CheckAgreement(int result, int expected) {
    FUZZ_CHECK(result == expected, "the search's result equals the model's");
    const int32_t match = g_document.matchPosition == nullptr
                              ? kNone
                              : PositionOffset(g_document, g_document.matchPosition);
    FUZZ_CHECK(match == g_model.match, "the match position equals the model's");
    if (match != kNone)
        FUZZ_CHECK(g_document.matchLength == g_model.matchLength, "the match length is the phrase's");
    FUZZ_CHECK(g_search.direction == g_model.direction, "the direction equals the model's");
    FUZZ_CHECK(g_search.patternLength == g_model.pattern.size(), "the phrase keeps its length");
    FUZZ_CHECK(std::memcmp(g_search.pattern, g_model.pattern.c_str(), g_model.pattern.size() + 1) == 0,
               "the phrase is kept as the model keeps it");
    FUZZ_CHECK(g_mainView.vPos == g_model.vPos, "the centred row equals the model's");
}

// A phrase that is likely to be found: a piece of the file, its letters' case changed at
// random, its line breaks written as spaces.
std::string PhraseFromFile(FuzzedDataProvider& in) {
    const uint32_t size = g_document.dataSize;
    if (size == 0) return {};
    const uint32_t from = in.ConsumeIntegralInRange<uint32_t>(0, size - 1);
    const uint32_t length = in.ConsumeIntegralInRange<uint32_t>(0, 40);
    const uint32_t flips = in.ConsumeIntegral<uint32_t>();
    std::string phrase;
    for (uint32_t i = from; i < size && i < from + length; ++i) {
        char c = static_cast<char>(ByteAt(i));
        if (IsBreak(static_cast<uint8_t>(c))) {
            if (phrase.empty() || phrase.back() != ' ') phrase += ' ';
            continue;
        }
        if (((flips >> (i % 32)) & 1) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
        phrase += c;
    }
    return phrase;
}

// A phrase that nearly matches almost everywhere in a repetitive file: x^n y x^m of two of the
// file's bytes, or a piece of it repeated with one byte changed, its breaks kept, turned into
// spaces or left out, now and then with a space at either end.
std::string AdversarialPhrase(FuzzedDataProvider& in) {
    const uint32_t size = g_document.dataSize;
    if (size == 0) return {};
    auto byte = [&] { return static_cast<char>(ByteAt(in.ConsumeIntegralInRange<uint32_t>(0, size - 1))); };
    std::string phrase;
    if (in.ConsumeBool()) {
        const char x = byte(), y = byte();
        phrase = std::string(in.ConsumeIntegralInRange<size_t>(0, 70), x) + y +
                 std::string(in.ConsumeIntegralInRange<size_t>(0, 70), x);
    } else {
        const uint32_t from = in.ConsumeIntegralInRange<uint32_t>(0, size - 1);
        const uint32_t period = in.ConsumeIntegralInRange<uint32_t>(1, 4);
        const uint32_t length = in.ConsumeIntegralInRange<uint32_t>(1, 120);
        const uint8_t breaks = in.ConsumeIntegralInRange<uint8_t>(0, 2);  // kept, spaces, left out
        for (uint32_t i = 0; i < length; ++i) {
            const char c = static_cast<char>(ByteAt(from + (i % period) < size ? from + i % period : from));
            if (IsBreak(static_cast<uint8_t>(c)) && breaks != 0) {
                if (breaks == 1) phrase += ' ';
                continue;
            }
            phrase += c;
        }
        if (!phrase.empty()) phrase[in.ConsumeIntegralInRange<size_t>(0, phrase.size() - 1)] = byte();
    }
    if (in.ConsumeBool()) phrase += ' ';
    if (in.ConsumeBool()) phrase = ' ' + phrase;
    return phrase;
}

void StepFind(FuzzedDataProvider& in) {
    const uint16_t direction = in.ConsumeBool() ? 1 : 0;
    const uint16_t caseFlag = in.ConsumeBool() ? 1 : 0;
    std::string phrase;
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: phrase = PhraseFromFile(in); break;
    case 1: phrase = AdversarialPhrase(in); break;
    default: phrase = in.ConsumeRandomLengthString(300); break;
    }
    const int expected = ModelFind(phrase, direction, caseFlag);
    CheckAgreement(FindInMainView(phrase.c_str(), direction, caseFlag), expected);
}

void StepRepeat(uint16_t command) {
    const int expected = ModelRun(command, kStartFromMatch);
    CheckAgreement(SearchMainView(command, kStartFromMatch), expected);
}

// Next, Find or Reverse from any position, as if a match stood there: the result equals the
// model's and the old byte-by-byte scan's.
void StepFromAnywhere(FuzzedDataProvider& in) {
    if (g_document.dataSize == 0) return;
    const uint16_t start = in.ConsumeIntegralInRange<uint16_t>(
        0, static_cast<uint16_t>(g_document.dataSize - 1));
    static const uint16_t kCommands[] = {IDM_FIND, IDM_NEXT, IDM_REVERSE};
    const uint16_t command = in.PickValueInArray(kCommands);
    g_document.matchPosition = g_document.buffer + start;
    g_document.matchLength = 1;
    g_model.match = start;
    g_model.matchLength = 1;
    SearchState old = g_search;
    if (command == IDM_REVERSE) old.direction = old.direction == 1 ? 0 : 1;
    const bool find = command == IDM_FIND;
    const int32_t reference = find || StepPosition(g_document, start, old.direction) != kNoPosition
                                  ? ReferenceScan(old, g_document, start, find)
                                  : kNoPosition;
    const int expected = ModelRun(command, kStartFromMatch);
    const int result = SearchMainView(command, kStartFromMatch);
    CheckAgreement(result, expected);
    FUZZ_CHECK((result ? g_model.match : kNone) == reference,
               "the stepped scan finds what the byte-by-byte scan finds");
}

// The candidate tests read byte by byte from the phrase as the search holds it: the first
// character, the second or a line break, and the last where the first is no break and the
// phrase has three characters or more.
struct ModelFilter {
    bool second;          // the second character is tested
    uint32_t lastOffset;  // from the first character to the last tested one; 0 for none
};

ModelFilter ModelFilterOf() {
    const std::string& phrase = g_model.pattern;
    const bool firstIsBreak = !phrase.empty() && IsBreak(static_cast<uint8_t>(phrase[0]));
    ModelFilter f{phrase.size() >= 2 && !firstIsBreak, 0};
    if (f.second && phrase.size() >= 3) f.lastOffset = static_cast<uint32_t>(phrase.size() - 1);
    return f;
}

bool ModelFirstTwo(uint32_t p, const ModelFilter& f) {
    const std::string& phrase = g_model.pattern;
    if (Compared(ByteAt(p)) != static_cast<uint8_t>(phrase[0])) return false;
    if (!f.second) return true;
    const uint8_t next = ByteAt(p + 1);
    return IsBreak(next) || Compared(next) == static_cast<uint8_t>(phrase[1]);
}

bool ModelLast(uint32_t p, const ModelFilter& f) {
    return f.lastOffset == 0 ||
           Compared(ByteAt(p + f.lastOffset)) == static_cast<uint8_t>(g_model.pattern.back());
}

uint64_t ModelFirstTwoMask(uint32_t from, uint32_t count, const ModelFilter& f) {
    uint64_t mask = 0;
    for (uint32_t i = 0; i < count; ++i) mask |= uint64_t{ModelFirstTwo(from + i, f)} << i;
    return mask;
}

bool ModelHasBreak(uint32_t from, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (IsBreak(ByteAt(from + i))) return true;
    return false;
}

// The first step from `from` by 64 up to last holding a candidate, else the first start past last.
int64_t ModelStep(int64_t from, int64_t last, const ModelFilter& f, uint64_t* mask) {
    for (; from <= last; from += 64)
        if ((*mask = ModelFirstTwoMask(static_cast<uint32_t>(from), 64, f)) != 0) return from;
    return from;
}

using NextStepFn = uint32_t (*)(const uint8_t*, uint32_t, uint32_t, const PhraseFilter&, uint64_t*);

// The scans of long stretches: the one the search calls and, where the processor has it, the
// AVX2 one by name.
struct StepPath {
    const char* name;
    bool (*available)();  // whether the processor can run it
    NextStepFn next;
};
const StepPath kStepPaths[] = {
    {"the chosen path", [] { return true; }, NextLikelyStep},
#if defined(PAGREL_LINE_SCAN_AVX2)
    {"AVX2", [] { return g_lineScanAvx2; }, NextLikelyStepAvx2},
#endif
};

// The sixteen- and 64-position masks of one block, portable and SSE2.
void CheckBlock(const uint8_t* buffer, uint32_t q, const PhraseFilter& filter, const ModelFilter& f) {
    const uint64_t model64 = ModelFirstTwoMask(q, 64, f);
    const uint32_t model16 = static_cast<uint32_t>(model64 & 0xFFFF);
    uint32_t modelLast = 0;
    for (uint32_t i = 0; i < 16; ++i) modelLast |= uint32_t{ModelLast(q + i, f)} << i;
    FUZZ_CHECK(FirstTwoMaskPortable(buffer + q, filter) == model16,
               "the portable 16-position mask equals the byte-by-byte tests");
    FUZZ_CHECK(FirstTwoMask64Portable(buffer + q, filter) == model64,
               "the portable 64-position mask equals the byte-by-byte tests");
    FUZZ_CHECK(ByteMaskPortable(buffer + q + filter.lastOffset, filter.last) == modelLast,
               "the portable last-character mask equals the byte-by-byte test");
    FUZZ_CHECK(FirstTwoMask(buffer + q, filter) == model16,
               "the chosen 16-position mask equals the byte-by-byte tests");
    FUZZ_CHECK(ByteMask(buffer + q + filter.lastOffset, filter.last) == modelLast,
               "the chosen last-character mask equals the byte-by-byte test");
#if defined(PAGREL_LINE_SCAN_SSE2)
    FUZZ_CHECK(FirstTwoMaskSse2(buffer + q, filter) == model16,
               "the SSE2 16-position mask equals the byte-by-byte tests");
    FUZZ_CHECK(FirstTwoMask64Sse2(buffer + q, filter) == model64,
               "the SSE2 64-position mask equals the byte-by-byte tests");
    FUZZ_CHECK(ByteMaskSse2(buffer + q + filter.lastOffset, filter.last) == modelLast,
               "the SSE2 last-character mask equals the byte-by-byte test");
#endif
    const uint32_t span = f.lastOffset > 0 ? f.lastOffset : 1;
    for (uint32_t i = 0; i < 64; ++i) {
        const bool breakWithin = ModelHasBreak(q + i + 1, span);
        FUZZ_CHECK(HasSearchBreak(buffer + q + i + 1, span) == breakWithin,
                   "a break within the phrase's length is seen as the byte-by-byte reading sees it");
        // A match that begins on a line break is none the search reports.
        const bool found = Compared(ByteAt(q + i)) == static_cast<uint8_t>(g_model.pattern[0]) &&
                           MatchAt(static_cast<int32_t>(q + i));
        if (!found) continue;
        FUZZ_CHECK((model64 >> i & 1) != 0, "the first two tests pass where the phrase matches");
        if (i < 16 && !breakWithin)
            FUZZ_CHECK((modelLast >> i & 1) != 0, "the last test passes where the phrase matches");
    }
}

// The candidate tests of the phrase the search holds, on a block anywhere, and the long scan
// from anywhere, on each path the machine has.
void StepCandidates(FuzzedDataProvider& in) {
    if (g_model.pattern.empty()) return;
    const PhraseFilter filter = FilterForPhrase(g_search.pattern, g_search.patternLength,
                                                g_search.caseFlag == 0);
    const ModelFilter f = ModelFilterOf();
    FUZZ_CHECK(filter.lastOffset == f.lastOffset, "the last character tested is the model's");
    FUZZ_CHECK(filter.reach == (f.lastOffset > 0 ? f.lastOffset : 1),
               "a block reads past its sixteenth position as far as the last character");
    const uint32_t size = g_document.dataSize;
    if (size < 64 + filter.reach) return;
    const uint32_t top = size - 64 - filter.reach;   // the highest step start whose reads fit
    const uint8_t* buffer = g_document.buffer;
    CheckBlock(buffer, in.ConsumeIntegralInRange<uint32_t>(0, top), filter, f);
    const uint32_t from = in.ConsumeIntegralInRange<uint32_t>(0, top);
    const uint32_t last = in.ConsumeIntegralInRange<uint32_t>(from, top);
    uint64_t modelNextMask = 0;
    const int64_t modelNext = ModelStep(from, last, f, &modelNextMask);
    for (const StepPath& path : kStepPaths) {
        if (!path.available()) continue;
        uint64_t mask = 0;
        const uint32_t next = path.next(buffer, from, last, filter, &mask);
        FUZZ_CHECK_SEEN(next == modelNext, "the forward scan stops at the model's step", path.name);
        if (next <= last)
            FUZZ_CHECK_SEEN(mask == modelNextMask, "the forward step's mask is the model's", path.name);
    }
}

// The skipping pass over any range, with each way of finding a window's end the machine has:
// what it proposes rises, lies in the range, and holds every position where the byte-by-byte
// scan would find the phrase.
void StepSkip(FuzzedDataProvider& in) {
    PhraseSkip k;
    const uint32_t size = g_document.dataSize;
    const uint8_t* buffer = g_document.buffer;
    if (size == 0 || !BuildPhraseSkip(&k, reinterpret_cast<const uint8_t*>(g_search.pattern),
                                      g_search.patternLength, g_search.caseFlag == 0))
        return;
    const uint32_t from = in.ConsumeIntegralInRange<uint32_t>(0, size - 1);
    const uint32_t hi = in.ConsumeIntegralInRange<uint32_t>(from, size - 1);
    const ByteTest first =
        TestForCharacter(static_cast<uint8_t>(g_search.pattern[0]), g_search.caseFlag == 0);
    auto matches = [&](uint32_t q) {
        return Passes(first, buffer[q]) && MatchAt(g_search, g_document, static_cast<uint16_t>(q));
    };
    const bool deposit = SkipHasDeposit();
    for (bool withDeposit : {false, true}) {
        if (withDeposit && !deposit) continue;
        k.deposit = withDeposit;
        SkipRun run = StartSkipRun(k, buffer, size, from, hi);
        uint32_t q = from;  // positions below it are settled
        while (true) {
            const uint32_t proposed = NextSkipCandidate(k, buffer, size, 0xFFFFFFu, &run);
            if (proposed == 0xFFFFFFFFu) break;
            FUZZ_CHECK(proposed >= q && proposed <= hi, "the pass proposes in order, in the range");
            for (; q < proposed; ++q) FUZZ_CHECK(!matches(q), "the pass leaves out no match");
            q = proposed + 1;
        }
        FUZZ_CHECK(run.pos > hi, "a run that pays reaches the range's end");
        for (; q <= hi; ++q) FUZZ_CHECK(!matches(q), "the pass leaves out no match");
    }
}

// The view's rows for the display, as the loader and the display switches give them.
void SetRows() {
    g_mainView.rowCount = static_cast<int16_t>(Hex() ? g_document.dataSize / 16 + 1 : g_document.lineCount);
}

void StepView(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:  // scrolled: the top row anywhere from the first row to one past the last
        g_mainView.vPos = static_cast<int16_t>(in.ConsumeIntegralInRange<int32_t>(0, g_mainView.rowCount));
        break;
    case 1:  // resized
        g_mainView.clientHeight = in.ConsumeIntegralInRange<int16_t>(0, 2000);
        break;
    default:  // the display switched
        g_options.displayMode ^= DM_HEX | DM_ASCII;
        SetRows();
        g_mainView.vPos = 0;
        break;
    }
    g_model.vPos = g_mainView.vPos;
}

void LoadDocument(FuzzedDataProvider& in) {
    const uint8_t tabInterval = in.ConsumeIntegralInRange<uint8_t>(0, 30);
    // Now and then a file of 65,535 bytes or more, whose last byte read gives way to the end mark.
    const bool large = in.ConsumeIntegralInRange(0, 7) == 0;
    const uint32_t largeSize = in.ConsumeIntegralInRange<uint32_t>(0, kLargestFile);
    const uint32_t arrival = in.ConsumeBool() ? in.ConsumeIntegral<uint16_t>() : 0xFFFFFFFFu;
    const uint32_t stepBytes = in.ConsumeIntegralInRange<uint32_t>(0, 400);
    // The steps come from the end of the input; the file is what lies before them.
    const size_t fileBytes = in.remaining_bytes() > stepBytes ? in.remaining_bytes() - stepBytes : 0;
    const std::vector<uint8_t> input = in.ConsumeBytes<uint8_t>(fileBytes);
    const uint32_t fileSize = large ? largeSize : static_cast<uint32_t>(input.size());
    const uint32_t dataSize = StartDocument(&g_document, fileSize);
    const uint32_t arrived = arrival < dataSize ? arrival : dataSize;
    for (uint32_t at = 0; at < arrived; at += static_cast<uint32_t>(input.size())) {
        if (input.empty()) {
            std::memset(g_document.buffer, 'x', arrived);
            break;
        }
        const size_t n = arrived - at < input.size() ? arrived - at : input.size();
        std::memcpy(g_document.buffer + at, input.data(), n);
    }
    IndexAsTheLoaderDoes(&g_document, arrived, fileSize, tabInterval);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    SetDefaultOptions(g_options);
    if (in.ConsumeBool()) g_options.displayMode = DM_HEX;
    g_fontMetrics = FontMetricsCache{};
    g_fontMetrics.lineHeight = in.ConsumeIntegralInRange<int16_t>(1, 40);
    g_mainView = ScrollState{};
    g_mainView.clientHeight = in.ConsumeIntegralInRange<int16_t>(0, 1000);
    g_search = SearchState{};
    g_model = ModelSearch{};
    LoadDocument(in);
    SetRows();

    // The steps take what the file left.
    for (int step = 0; step < kMostSteps && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: StepFind(in); break;
        case 1: StepRepeat(IDM_NEXT); break;
        case 2: StepRepeat(IDM_REVERSE); break;
        case 3: StepFromAnywhere(in); break;
        case 4: StepCandidates(in); break;
        case 5: StepSkip(in); break;
        default: StepView(in); break;
        }
    }

    delete[] g_document.buffer;
    delete[] g_document.lineTable;
    g_document = Document{};
    return 0;
}
