// The search engine: matching across line breaks and case, the limits of movement (the data's
// last byte, a ^Z, the end mark), where a search begins, Next and Reverse, and the centred row.
// Documents are built in memory with exact allocations, so the sanitizer sees any stray read.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "core/document.h"
#include "core/settings.h"
#include "platform/base/text.h"
#include "resources/ids.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "tests/support/document_fixture.h"
#include "tests/support/program_fixture.h"
#include "tests/support/reference_scan.h"
#include "tests/support/run_text.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

constexpr int32_t kNone = -1;   // no match expected

class SearchEngineTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        SetClientSize(400, 10 * g_fontMetrics.lineHeight);   // ten whole rows
        g_search = SearchState{};
    }
    void TearDown() override {
        ReleaseTestDocument();
        g_search = SearchState{};
        ProgramTest::TearDown();
    }
    void Use(std::string_view bytes) {
        LoadTestDocument(bytes);
        SetViewExtentForDisplay(g_mainView, g_fontMetrics, g_document, g_options, true);
    }
    // The match offset after a Find, or kNone.
    int32_t Find(const std::string& pattern, uint16_t direction = 1, uint16_t caseFlag = 1) {
        if (FindInMainView(pattern.c_str(), direction, caseFlag) == 0) return kNone;
        return Match();
    }
    int32_t Match() const {
        if (g_document.matchPosition == nullptr) return kNone;
        return PositionOffset(g_document, g_document.matchPosition);
    }
    // Holds the phrase as a Find does (folded when case is ignored), without searching.
    void Hold(const std::string& phrase, uint16_t direction, uint16_t caseFlag) {
        g_search.direction = direction;
        g_search.caseFlag = caseFlag;
        pm::copy_text(g_search.pattern, phrase.c_str());
        for (size_t i = 0; caseFlag == 0 && i < phrase.size(); ++i)
            g_search.pattern[i] = static_cast<char>(FoldByte(static_cast<uint8_t>(phrase[i])));
        g_search.patternLength = static_cast<uint16_t>(phrase.size());
    }
    struct Outcome {
        int32_t found;      // the match the search finds, or kNone
        int32_t reference;  // the one the byte-by-byte scan finds
    };
    // A Find (which tries the start itself) or a Next from a match at start, with the phrase held.
    Outcome SearchFrom(uint16_t start, bool find) {
        SetTestMatch(start, 1);
        Outcome o{kNone, kNone};
        if (find || StepPosition(g_document, start, g_search.direction) != kNoPosition)
            o.reference = ReferenceScan(g_search, g_document, start, find);
        if (SearchMainView(find ? IDM_FIND : IDM_NEXT, kStartFromMatch) != 0) o.found = Match();
        return o;
    }
    // Six searches in the file with phrases the text makes for it, either way, either case, a
    // Find or a Next, half the time from near one end so that the scan crosses most of the file:
    // each finds what the byte-by-byte scan finds.
    template <typename Text>
    void SearchesFindWhatTheReferenceFinds(Text& text, const std::string& file,
                                           const std::string& where) {
        LoadTestDocument(file);
        for (int search = 0; search < 6; ++search) {
            const std::string phrase = text.Phrase(file);
            const uint16_t direction = static_cast<uint16_t>(text.Below(2));
            const uint16_t caseFlag = static_cast<uint16_t>(text.Below(2));
            Hold(phrase, direction, caseFlag);
            const uint32_t span = g_document.dataSize;
            const uint32_t near = text.Below(span < 50 ? span : 50);
            uint16_t start = static_cast<uint16_t>(text.Below(span));
            if (text.Below(2) == 0)
                start = static_cast<uint16_t>(direction == 1 ? near : span - 1 - near);
            const bool find = text.Below(2) == 0;
            const Outcome o = SearchFrom(start, find);
            ASSERT_EQ(o.found, o.reference)
                << where << " size " << file.size() << " phrase \"" << phrase << "\" from " << start
                << (find ? " find" : " next") << " direction " << direction << " case " << caseFlag;
        }
    }
    int16_t HalfPage() const {
        return static_cast<int16_t>((g_mainView.clientHeight / g_fontMetrics.lineHeight) / 2);
    }
};

struct MatchCase {
    const char* name;
    std::string file;
    std::string pattern;
    uint16_t caseFlag;
    int32_t expected;   // offset of the match found forward from the top, or kNone
};

TEST_F(SearchEngineTest, MatchesTable) {
    const MatchCase cases[] = {
        {"break for a space", "xx abc\r\ndef", "abc def", 1, 3},
        {"break for nothing", "abc\r\ndef", "abcdef", 1, 0},
        {"break skipped, space compared", "abc\r\n def", "abc def", 1, 0},
        {"an empty line is no space", "abc\r\n\r\ndef", "abc def", 1, kNone},
        {"lone LF", "a\nb", "a b", 1, 0},
        {"lone CR", "a\rb", "a b", 1, 0},
        {"LF CR", "a\n\rb", "a b", 1, 0},
        {"CR CR", "a\r\rb", "ab", 1, 0},
        {"three breaks", "a\r\n\nb", "a b", 1, kNone},
        {"pattern ending on a space before a break", "abc\r\nx", "abc ", 1, 0},
        {"a break never stands for the first character", "abc\r\ndef", " def", 1, kNone},
        {"a leading space matches a space byte", "abc def", " def", 1, 3},
        {"folded pattern, folded file", "xabc", "ABC", 0, 1},
        {"ignoring case, upper in the file", "xABC", "abc", 0, 1},
        {"matching case", "xABC", "abc", 1, kNone},
        {"matching case, exact", "xABCabc", "abc", 1, 4},
        {"high bytes are not folded", "x\xC9", "\xE9", 0, kNone},
        {"high bytes match themselves", "x\xE9", "\xE9", 0, 1},
        {"accented capitals stay apart", "x\x90", "\x82", 0, kNone},
        {"at the very start", "abc\r\nrest", "abc", 1, 0},
        {"ending on the last byte", "one\r\ntwo xyz", "xyz", 1, 9},
        {"running past the last byte", "one\r\ntwo xyz", "xyza", 1, kNone},
        {"a break at the very end", "abc\r\n", "abc x", 1, kNone},
        {"longer than the data", "abc", "abcdef", 1, kNone},
        {"into an inner ^Z", "xab\x1A" "c", "abc", 1, kNone},
        {"forward stops at an inner ^Z", "xy\x1A" "abc", "abc", 1, kNone},
        {"empty pattern at a NUL", std::string("ab\0cd", 5), "", 1, 2},
        {"empty pattern without a NUL", "abcd", "", 1, kNone},
    };
    for (const MatchCase& c : cases) {
        Use(c.file);
        EXPECT_EQ(Find(c.pattern, 1, c.caseFlag), c.expected) << c.name;
        if (c.expected != kNone) {
            EXPECT_EQ(g_document.matchLength, c.pattern.size()) << c.name << ": the pattern's length";
        }
    }
}

TEST_F(SearchEngineTest, TheMatchLengthIsThePatternsEvenWhenTheSpanIsLonger) {
    Use("abc\r\ndef");
    ASSERT_EQ(Find("abc def"), 0);
    EXPECT_EQ(g_document.matchLength, 7);
}

TEST_F(SearchEngineTest, IgnoringCaseKeepsTheFoldedPattern) {
    Use("abc");
    FindInMainView("aBc1\xE9", 1, 0);
    EXPECT_STREQ(g_search.pattern, "ABC1\xE9");
    EXPECT_EQ(g_search.patternLength, 5);
    FindInMainView("aBc", 1, 1);
    EXPECT_STREQ(g_search.pattern, "aBc");
}

TEST_F(SearchEngineTest, StepPositionStopsAtTheEdgesAndBeforeAZ) {
    Use("ab\x1A" "cd");
    struct Case {
        uint16_t p;
        uint16_t direction;
        int32_t expected;
    } cases[] = {
        {0, 1, 1}, {1, 1, kNone},          // the byte after is a ^Z
        {2, 1, 3}, {3, 1, 4}, {4, 1, kNone},   // 4 is the data's last byte
        {0, 0, kNone}, {3, 0, 2}, {4, 7, 3}, // any direction but 1 is backward
        {0xFFFF, 1, kNone}, {0xFFFF, 0, kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepPosition(g_document, c.p, c.direction), c.expected) << c.p << " dir " << c.direction;
}

TEST_F(SearchEngineTest, AnEmptyFileHasNothingToSearchInEitherDirection) {
    Use("");
    EXPECT_EQ(StepPosition(g_document, 0, 1), kNone) << "no last byte to step towards";
    EXPECT_EQ(Find("a", 1), kNone);
    EXPECT_EQ(Find("a", 0), kNone);
    EXPECT_EQ(Find("", 1), kNone) << "the end mark is not a NUL to find";
    EXPECT_EQ(MatchAt(g_search, g_document, 0), 0);
}

TEST_F(SearchEngineTest, WithoutADocumentNothingIsFound) {
    ReleaseTestDocument();
    EXPECT_EQ(Find("a"), kNone);
    EXPECT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 0);
    EXPECT_EQ(StepPosition(g_document, 0, 1), kNone);
}

// A file of 65,535 bytes or more loses its last byte to the end mark; a line may then start on
// the mark itself.
TEST_F(SearchEngineTest, TheEndMarkIsNeverSearched) {
    std::string file(65533, 'a');
    file += "\nz";   // the 'z' at 65,534 becomes the end mark
    file += "tail";
    Use(file);
    ASSERT_EQ(g_document.endPosition - g_document.buffer, 65534);
    ASSERT_EQ(EntryOffset(g_document.lineTable[g_document.lineCount - 1]), 65534)
        << "the last line starts on the end mark";
    EXPECT_EQ(Find("z"), kNone);
    EXPECT_EQ(Find("a\nz"), kNone);
    g_mainView.vPos = static_cast<int16_t>(g_document.lineCount - 1);   // the last line on top
    EXPECT_EQ(Find("\x1A", 1), kNone);
    EXPECT_EQ(Find("\x1A", 0), kNone);
    EXPECT_EQ(Find("a", 0), 65532) << "backward from the mark goes on below it";
}

TEST_F(SearchEngineTest, FindForwardTriesTheFirstVisibleLineAndNextMovesOn) {
    Use(NumberedLines(40, "word "));   // "word 12\r\n" ...
    g_mainView.vPos = 12;
    const uint16_t line12 = EntryOffset(g_document.lineTable[12]);
    ASSERT_EQ(Find("word"), line12) << "a match right at the first visible line's start";
    ASSERT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 1);
    EXPECT_EQ(Match(), EntryOffset(g_document.lineTable[13]));
}

TEST_F(SearchEngineTest, FindBackwardTriesTheLastVisibleLinesStart) {
    Use(NumberedLines(40, "word "));
    g_mainView.vPos = 5;
    // 5 + 10 whole rows
    const uint16_t last = LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options);
    ASSERT_EQ(last, 15);
    EXPECT_EQ(Find("word", 0), EntryOffset(g_document.lineTable[15]));
    g_mainView.vPos = 5;
    EXPECT_EQ(Find("word 15", 0), EntryOffset(g_document.lineTable[15]));
    g_mainView.vPos = 5;
    EXPECT_EQ(Find("ord 15", 0), kNone) << "the rest of the last visible line lies ahead";
}

TEST_F(SearchEngineTest, NextOnTheLastMatchKeepsMatchAndView) {
    Use(NumberedLines(40, "x") + "needle\r\n" + NumberedLines(30, "y"));
    ASSERT_NE(Find("needle"), kNone);
    const uint8_t* match = g_document.matchPosition;
    const int16_t top = g_mainView.vPos;
    EXPECT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 0);
    EXPECT_EQ(g_document.matchPosition, match);
    EXPECT_EQ(g_document.matchLength, 6);
    EXPECT_EQ(g_mainView.vPos, top);
}

TEST_F(SearchEngineTest, ReverseFlipsTheDirectionForGoodAndBackwardStopsAtTheFirstMatch) {
    Use("ab ab ab ab");
    ASSERT_EQ(Find("ab"), 0);
    ASSERT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 1);
    ASSERT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 1);
    ASSERT_EQ(Match(), 6);
    ASSERT_EQ(SearchMainView(IDM_REVERSE, kStartFromMatch), 1);
    EXPECT_EQ(Match(), 3);
    EXPECT_EQ(g_search.direction, 0);
    ASSERT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 1) << "Next keeps going backward";
    EXPECT_EQ(Match(), 0);
    EXPECT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 0) << "nothing before the first match";
    EXPECT_EQ(Match(), 0);
    EXPECT_EQ(SearchMainView(IDM_REVERSE, kStartFromMatch), 1) << "forward again";
    EXPECT_EQ(Match(), 3);
    EXPECT_EQ(g_search.direction, 1);
}

TEST_F(SearchEngineTest, AFailedReverseStaysFlipped) {
    Use("ab ab");
    ASSERT_EQ(Find("ab"), 0);
    EXPECT_EQ(SearchMainView(IDM_REVERSE, kStartFromMatch), 0);
    EXPECT_EQ(g_search.direction, 0);
    EXPECT_EQ(Match(), 0);
}

TEST_F(SearchEngineTest, TheEmptyPatternStepsFromNulToNul) {
    Use(std::string("a\0b\0c", 5));
    ASSERT_EQ(Find(""), 1);
    EXPECT_EQ(g_document.matchLength, 0);
    ASSERT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 1);
    EXPECT_EQ(Match(), 3);
    EXPECT_EQ(SearchMainView(IDM_NEXT, kStartFromMatch), 0);
}

// A window lower than one line lets the view stand on the line count, past the last line: the
// search then begins on the last line.
TEST_F(SearchEngineTest, AViewPastTheLastLineSearchesFromTheLastLine) {
    Use("first\r\nlast one\r\n");
    g_mainView.vPos = static_cast<int16_t>(g_document.lineCount);
    EXPECT_EQ(FirstVisibleLine(g_mainView, g_document, g_options), 2);
    EXPECT_EQ(Find("one"), 12);
}

struct CentreCase {
    const char* name;
    bool hex;
    int lines;          // lines of "word N" before the target line
    int16_t row;        // row that must be centred
};

TEST_F(SearchEngineTest, TheMatchRowIsCentred) {
    // Every line is "word NN\r\n" (9 bytes) for NN below 100.
    const CentreCase cases[] = {
        {"text, start of a line", false, 40, 40},
        {"text, the file's last line", false, 60, 60},
        {"hex, own row", true, 40, 40 * 9 / 16},
        {"text, near the top", false, 3, 3},
    };
    for (const CentreCase& c : cases) {
        g_options.displayMode = c.hex ? DM_HEX : DM_ASCII;
        std::string file;
        for (int i = 10; i < 10 + c.lines; ++i) file += "word " + std::to_string(i) + "\r\n";
        file += "target";
        Use(file);
        const int32_t at = Find("target");
        ASSERT_EQ(at, c.lines * 9) << c.name;
        int16_t expected = static_cast<int16_t>(c.row - HalfPage());
        EXPECT_EQ(g_mainView.vPos, expected < 0 ? 0 : expected) << c.name;
    }
    g_options.displayMode = DM_ASCII;
}

TEST_F(SearchEngineTest, AMatchInsideALineCentresThatLine) {
    Use(NumberedLines(50, "abc ") + "xx needle yy\r\n" + NumberedLines(5));
    ASSERT_EQ(Find("needle"), 10 * 7 + 40 * 8 + 3);   // "abc N\r\n" is 7 or 8 bytes
    EXPECT_EQ(g_mainView.vPos, 50 - HalfPage());
}

// Bytes that make matches and near misses likely: few letters in both cases, spaces, every kind
// of line break, the ^Z, a NUL and a byte that no folding touches.
struct RandomText {
    std::mt19937 random;
    explicit RandomText(uint32_t seed) : random(seed) {}
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random() % n); }
    char Byte(bool inPhrase) {
        static const char kBytes[] = {'a', 'a', 'a', 'b', 'b', 'A', 'B', ' ', ' ', ' ', '\r', '\n',
                                      'c', '\xE9', '\x1A', '\0'};
        return kBytes[Below(sizeof kBytes - (inPhrase ? 1 : 0))];   // no NUL inside a phrase
    }
    std::string File(uint32_t size) {
        std::string file(size, 'a');
        for (char& b : file) b = Byte(false);
        return file;
    }
    // A random phrase, or a piece of the file with each break kept, turned into a space or left
    // out, and now and then one letter's case changed.
    std::string Phrase(const std::string& file) {
        std::string phrase;
        if (file.empty() || Below(3) == 0) {
            const uint32_t length = Below(Below(8) == 0 ? 40 : 6);
            for (uint32_t i = 0; i < length; ++i) phrase += Byte(true);
            return phrase;
        }
        const uint32_t from = Below(static_cast<uint32_t>(file.size()));
        const uint32_t length = 1 + Below(Below(4) == 0 ? 60 : 8);
        for (uint32_t i = from; i < file.size() && i < from + length; ++i) {
            char b = file[i];
            if (b == '\0') break;
            if ((b == '\r' || b == '\n') && Below(3) != 0) {
                if (Below(2) == 0) continue;
                b = ' ';
            }
            phrase += b;
        }
        if (!phrase.empty() && Below(4) == 0) {
            char& b = phrase[Below(static_cast<uint32_t>(phrase.size()))];
            if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
        }
        return phrase;
    }
};

// Random files and phrases, both directions, both cases, Find and Next from random places:
// every search finds what the reference scan finds. Files of every size up to a few steps of the
// widest scan, a few long ones, and full buffers that end on the end mark.
TEST_F(SearchEngineTest, FindsWhatTheReferenceScanFinds) {
    RandomText text(20240611);
    for (int round = 0; round < 3000; ++round) {
        uint32_t size = text.Below(300);
        if (round % 100 == 99) size = 1000 + text.Below(4000);
        if (round % 500 == 499) size = 65535 + text.Below(3);
        const std::string file = text.File(size);
        LoadTestDocument(file);
        for (int search = 0; search < 8; ++search) {
            const std::string phrase = text.Phrase(file);
            const uint16_t direction = static_cast<uint16_t>(text.Below(2));
            const uint16_t caseFlag = static_cast<uint16_t>(text.Below(2));
            Hold(phrase, direction, caseFlag);
            if (g_document.dataSize == 0) continue;
            const uint16_t start = static_cast<uint16_t>(text.Below(g_document.dataSize));
            const bool find = text.Below(2) == 0;
            const Outcome o = SearchFrom(start, find);
            ASSERT_EQ(o.found, o.reference)
                << "round " << round << " size " << size << " phrase \"" << phrase << "\" from "
                << start << (find ? " find" : " next") << " direction " << direction << " case "
                << caseFlag;
        }
    }
}


// Whole buffers where the first two characters and the last one of the phrase stand at nearly
// every position: the search finds what the byte-by-byte scan finds, from either end, in both
// cases, a match planted near the far end of the scan among them.
TEST_F(SearchEngineTest, PhrasesThatNearlyMatchEverywhereAreFoundAsByteByByte) {
    auto lines = [](const std::string& unit, size_t width, const char* end) {
        std::string line;
        while (line.size() + unit.size() <= width) line += unit;
        line += end;
        std::string file;
        while (file.size() < 65535) file += line;
        return file.substr(0, 65535);
    };
    const std::string a29ba = std::string(29, 'a') + "ba";
    struct Case {
        const char* name;
        std::string file;
        std::string phrase;
        bool found;
    };
    std::string planted = lines("a", 70, "\r\n");
    planted.replace(64000, 33, std::string(20, 'a') + "\r\n" + std::string(9, 'a') + "ba");
    std::string early = lines("a", 70, "\n");
    early.replace(300, 31, a29ba);
    early.replace(64300, 31, a29ba);
    const Case cases[] = {
        {"a^29 b a in lines of a", lines("a", 70, "\r\n"), a29ba, false},
        {"a^15 b a^15 in lines of a", lines("a", 70, "\r\n"), std::string(15, 'a') + "b" + std::string(15, 'a'), false},
        {"periodic in lines of abc", lines("abc", 72, "\r\n"), "abcabcabcabcabcabdabcabcabcabca", false},
        {"lines of a with a space for each break", lines("a", 3, "\r\n"), "aaa aaa aaa aaa aaab", false},
        {"a^29 b a across a break near the end", planted, a29ba, true},
        {"a^29 b a near both ends", early, a29ba, true},
        {"a phrase of 100 across breaks", lines("ab", 10, "\r\n"), std::string("ab ab") + std::string(95, 'b'), false},
    };
    for (const Case& c : cases) {
        LoadTestDocument(c.file);
        for (uint16_t direction : {1, 0}) {
            for (uint16_t caseFlag : {1, 0}) {
                Hold(c.phrase, direction, caseFlag);
                const uint16_t start = direction == 1 ? 0 : static_cast<uint16_t>(g_document.dataSize - 1);
                const Outcome o = SearchFrom(start, true);
                EXPECT_EQ(o.reference != kNone, c.found) << c.name;
                EXPECT_EQ(o.found, o.reference)
                    << c.name << " direction " << direction << " case " << caseFlag;
            }
        }
    }
}

// Files where nearly every position is worth comparing: lines of one short unit (a, ab, abc,
// aab) of any length, ended by every kind of line break, now and then a space, a ^Z, a NUL, a
// letter in the other case or a byte that breaks the run. Phrases of the same few letters made
// to match almost everywhere: a^n b a^m, a unit repeated with a defect, pieces of the file with
// their breaks turned into spaces or left out, as long as 100 characters, some ending in a space.
struct RepetitiveText {
    std::mt19937 random;
    explicit RepetitiveText(uint32_t seed) : random(seed) {}
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random() % n); }
    std::string Unit() {
        static const char* const kUnits[] = {"a", "a", "ab", "abc", "aab"};
        return kUnits[Below(5)];
    }
    std::string File(uint32_t size) {
        static const char* const kBreaks[] = {"\r\n", "\r\n", "\n", "\r", "\n\r", "\r\r", "\r\n\r\n"};
        const std::string unit = Unit();
        const uint32_t width = 1 + Below(Below(3) == 0 ? 100 : Below(2) == 0 ? 3 : 40);
        std::string file;
        while (file.size() < size) {
            for (uint32_t i = 0; i < width && file.size() < size; ++i) {
                char c = unit[i % unit.size()];
                const uint32_t roll = Below(400);
                if (roll < 4) c = ' ';
                else if (roll == 4) c = 'b';
                else if (roll == 5) c = static_cast<char>(c - 32);
                else if (roll == 6 && Below(8) == 0) c = '\x1A';
                else if (roll == 7 && Below(8) == 0) c = '\0';
                file += c;
            }
            file += kBreaks[Below(7)];
        }
        file.resize(size);
        return file;
    }
    std::string Phrase(const std::string& file) {
        std::string phrase;
        switch (Below(4)) {
        case 0:  // a^n b a^m
            phrase = std::string(Below(40), 'a') + "b" + std::string(Below(40), 'a');
            break;
        case 1: {  // a unit repeated, one character changed
            const std::string unit = Unit();
            const uint32_t length = 2 + Below(70);
            for (uint32_t i = 0; i < length; ++i) phrase += unit[i % unit.size()];
            phrase[Below(length)] = Below(2) ? 'b' : 'c';
            break;
        }
        default: {  // a piece of the file
            if (file.empty()) return "a";
            const uint32_t from = Below(static_cast<uint32_t>(file.size()));
            const uint32_t length = 1 + Below(Below(3) == 0 ? 100 : 35);
            for (uint32_t i = from; i < file.size() && i < from + length; ++i) {
                char b = file[i];
                if (b == '\0') break;
                if ((b == '\r' || b == '\n') && Below(4) != 0) {
                    if (Below(2) == 0) continue;
                    b = ' ';
                }
                phrase += b;
            }
            break;
        }
        }
        if (Below(6) == 0) phrase += ' ';
        if (Below(10) == 0) phrase = ' ' + phrase;
        return phrase;
    }
};

TEST_F(SearchEngineTest, FindsWhatTheReferenceScanFindsWhereNearlyEveryPositionIsACandidate) {
    RepetitiveText text(7);
    for (int round = 0; round < 600; ++round) {
        uint32_t size = 1 + text.Below(600);
        if (round % 10 == 9) size = 2000 + text.Below(12000);
        if (round % 100 == 99) size = 65535 + text.Below(2);
        SearchesFindWhatTheReferenceFinds(text, text.File(size), "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Files where even the phrase's rarest character stands on every line, long enough for the scan
// to choose how to read them (lines shorter than the phrase, phrases across several breaks, a
// space for a break, every kind of break, NULs and ^Z): every search finds what the reference
// scan finds, from near either end or anywhere.
TEST_F(SearchEngineTest, FindsWhatTheReferenceScanFindsWhereEveryCharacterStandsOnEveryLine) {
    RunText text(31337);
    for (int round = 0; round < 200; ++round) {
        uint32_t size = 1500 + text.Below(8000);
        if (round % 25 == 24) size = 65535;
        SearchesFindWhatTheReferenceFinds(text, text.File(size), "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
