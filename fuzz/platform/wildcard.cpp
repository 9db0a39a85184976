// Directory search name matching: a directory holding a few files with names from a small
// alphabet (letters in both cases, an accented pair, dots, spaces, '*' and '?' themselves), and
// any pattern of those characters and wildcards. The names a search lists must be exactly those
// a dynamic-programming matcher accepts: '*' any run, '?' one character, everything else itself
// without regard to case, and a pattern ending in ".*" also taking a name without a dot.
// Hidden names are listed only when asked for, "." and ".." only with the directory bit.
//
// Input: from the end, the attribute mask and the number of names; then each name and the
// pattern, as strings from the front.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/kernel/kernel.h"

namespace {

// The characters of names and patterns, in code page 850 and as the host names them.
struct Letter {
    char shown;        // code page 850
    const char* host;  // UTF-8
    char folded;       // without regard to case
};
constexpr Letter kLetters[] = {
    {'a', "a", 'a'}, {'A', "A", 'a'}, {'b', "b", 'b'}, {'B', "B", 'b'}, {'z', "z", 'z'},
    {'.', ".", '.'}, {' ', " ", ' '}, {'-', "-", '-'}, {'~', "~", '~'}, {'*', "*", '*'},
    {'?', "?", '?'}, {'\x82', "\xC3\xA9", '\x82'}, {'\x90', "\xC3\x89", '\x82'},  // é, É
};
constexpr size_t kLetterCount = std::size(kLetters);

// A name made of the alphabet: its code page 850 form and its host form.
struct Name {
    std::string shown;
    std::string host;
};

Name MakeName(const std::string& choices) {
    Name name;
    for (char c : choices) {
        const Letter& l = kLetters[static_cast<uint8_t>(c) % kLetterCount];
        name.shown += l.shown;
        name.host += l.host;
    }
    return name;
}

char Folded(char c) {
    for (const Letter& l : kLetters)
        if (l.shown == c) return l.folded;
    return c;
}

std::string FoldedName(const std::string& name) {
    std::string folded;
    for (char c : name) folded += Folded(c);
    return folded;
}

// matches[i][j]: the first i characters of the pattern match the first j of the name.
bool Matches(const std::string& pattern, const std::string& name) {
    const size_t p = pattern.size(), n = name.size();
    std::vector<std::vector<bool>> m(p + 1, std::vector<bool>(n + 1, false));
    m[0][0] = true;
    for (size_t i = 1; i <= p; ++i) {
        for (size_t j = 0; j <= n; ++j) {
            const char c = pattern[i - 1];
            if (c == '*') {
                m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
            } else if (j > 0) {
                m[i][j] = m[i - 1][j - 1] && (c == '?' || Folded(c) == Folded(name[j - 1]));
            }
        }
    }
    return m[p][n];
}

bool Listed(const std::string& pattern, const std::string& name) {
    if (Matches(pattern, name)) return true;
    const size_t p = pattern.size();
    return p >= 2 && pattern.compare(p - 2, 2, ".*") == 0 && name.find('.') == std::string::npos &&
           Matches(pattern.substr(0, p - 2), name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& root = FuzzScratchDirectory();
    mkdir((root + "/sub").c_str(), 0755);
    pm::kernel_configure(("C=" + root).c_str(), 3, "sub");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    const uint8_t mask = in.ConsumeIntegral<uint8_t>();
    const int count = in.ConsumeIntegralInRange(0, 4);
    const std::string dir = FuzzScratchDirectory() + "/sub";
    FuzzEmptyDirectory(dir);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        const Name name = MakeName(in.ConsumeRandomLengthString(12));
        if (name.host.empty() || name.host == "." || name.host == ".." ||
            std::any_of(expected.begin(), expected.end(),
                        [&](const std::string& e) { return FoldedName(e) == FoldedName(name.shown); }))
            continue;   // names alike but for case are listed as numbered twins, not matched here
        if (!FuzzWriteFile(dir + "/" + name.host, "x")) continue;
        expected.push_back(name.shown);
    }
    const std::string pattern = MakeName(in.ConsumeRemainingBytesAsString()).shown;
    if (pattern.empty()) return 0;  // an empty pattern names the directory, not its names

    std::vector<std::string> model;
    for (const std::string& n : expected)
        if (Listed(pattern, n) && (n[0] != '.' || (mask & pm::kAttrHidden))) model.push_back(n);
    if (mask & pm::kAttrDirectory) {
        if (Listed(pattern, ".")) model.push_back(".");
        if (Listed(pattern, "..")) model.push_back("..");
    }
    std::vector<std::string> listed;
    pm::DirEntry entry;
    pm::SearchHandle search = pm::find_first(pattern.c_str(), mask, &entry);
    if (search != pm::kNoSearch) {
        do {
            FUZZ_CHECK(strnlen(entry.name, sizeof entry.name) < sizeof entry.name,
                       "a listed name is terminated");
            listed.push_back(entry.name);
        } while (pm::find_next(search, &entry) && listed.size() <= expected.size() + 2);
        pm::find_close(search);
    }
    std::sort(model.begin(), model.end());
    std::sort(listed.begin(), listed.end());
    FUZZ_CHECK_SEEN(listed == model, "the names listed are the names the matcher accepts",
                    FuzzShow(pattern).c_str());
    return 0;
}
