// Host names as the platform shows them: within a directory every entry has a code page 850 name
// of its own, and that name opens the entry and no other, whether it comes from a directory
// search, is typed in upper case, names the current directory or comes from a host argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/cp850.h"
#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::contents_of;
using pmtest::list_names;
using pmtest::TempDrives;
using Names = std::vector<std::string>;

const std::string kSub(1, static_cast<char>(pm::kCp850Substitute));
const std::string kZhong = "\xE4\xB8\xAD", kWen = "\xE6\x96\x87";  // not in the code page
const std::string kRi = "\xE6\x97\xA5", kBen = "\xE6\x9C\xAC";
const std::string kRealSub = "\xC2\xBF";  // the character the substitute byte stands for
constexpr uint8_t kAllFiles = pm::kAttrReadOnly | pm::kAttrHidden | pm::kAttrSystem;

// The program upper-cases what the user types, a to z only.
std::string typed(std::string name) {
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return name;
}

// A directory's host files (name, contents) and what a search lists for them, in its order.
struct NamingCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> listed;  // shown name, contents it opens
};

std::vector<NamingCase> naming_cases() {
    return {
        {"names the code page cannot show",
         {{kZhong + kWen + ".txt", "zh"}, {kRi + kBen + ".txt", "ja"}},
         {{kSub + kSub + ".txt", "zh"}, {kSub + kSub + "~1.txt", "ja"}}},
        {"a real name equal to the substitute form keeps it",
         {{kZhong + kWen + ".txt", "zh"},
          {kRi + kBen + ".txt", "ja"},
          {kRealSub + kRealSub + ".txt", "real"}},
         {{kSub + kSub + ".txt", "real"},
          {kSub + kSub + "~1.txt", "zh"},
          {kSub + kSub + "~2.txt", "ja"}}},
        {"a real name equal to a numbered form keeps it",
         {{kZhong + kWen + ".txt", "zh"},
          {kRi + kBen + ".txt", "ja"},
          {kRealSub + kRealSub + "~1.txt", "one"}},
         {{kSub + kSub + ".txt", "zh"},
          {kSub + kSub + "~1.txt", "one"},
          {kSub + kSub + "~2.txt", "ja"}}},
        {"names differing in case only",
         {{"LOWER.TXT", "upper"}, {"lower.txt", "lower"}},
         {{"LOWER.TXT", "upper"}, {"lower~1.txt", "lower"}}},
        {"four spellings of one name",
         {{"ab", "ab"}, {"Ab", "Ab"}, {"AB", "AB"}, {"aB", "aB"}},
         {{"AB", "AB"}, {"Ab~1", "Ab"}, {"aB~2", "aB"}, {"ab~3", "ab"}}},
        {"a substitute in upper and in lower case",
         {{kZhong + ".TXT", "zh"}, {kRi + ".txt", "ja"}},
         {{kSub + ".TXT", "zh"}, {kSub + "~1.txt", "ja"}}},
        {"composed and decomposed letters",
         {{"caf\xC3\xA9.txt", "nfc"}, {"cafe\xCC\x81.txt", "nfd"}},
         {{"caf\x82.txt", "nfc"}, {"caf\x82~1.txt", "nfd"}}},
        {"a decomposed letter alone is shown composed",
         {{"Noe\xCC\x88l.txt", "noel"}, {"\xE2\x84\xAB.txt", "angstrom"}},
         {{"No\x89l.txt", "noel"}, {"\x8F.txt", "angstrom"}}},
        {"control characters",
         {{"a\nb.txt", "newline"}, {"a\tb.txt", "tab"}, {"\x1B", "escape"}},
         {{"a" + kSub + "b.txt", "tab"}, {"a" + kSub + "b~1.txt", "newline"}, {kSub, "escape"}}},
        {"a backslash beside a real substitute",
         {{"a\\b.txt", "backslash"}, {"a" + kRealSub + "b.txt", "real"}},
         {{"a" + kSub + "b.txt", "real"}, {"a" + kSub + "b~1.txt", "backslash"}}},
        {"names that begin with a dot have no extension",
         {{"." + kZhong, "zh"}, {"." + kRi, "ja"}},
         {{"." + kSub, "zh"}, {"." + kSub + "~1", "ja"}}},
    };
}

class HostNames : public ::testing::Test {
  protected:
    TempDrives drives;
};

TEST_F(HostNames, EveryListedNameOpensItsOwnFile) {
    std::vector<NamingCase> cases = naming_cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const NamingCase& c = cases[i];
        const std::string dir = "case" + std::to_string(i);
        for (const auto& [host, content] : c.files) drives.c.write(dir + "/" + host, content);
        Names expected;
        for (const auto& [shown, content] : c.listed) expected.push_back(shown);
        const std::string prefix = "C:\\" + dir + "\\";
        EXPECT_EQ(list_names((prefix + "*.*").c_str(), kAllFiles), expected) << c.what;
        for (const auto& [shown, content] : c.listed) {
            EXPECT_EQ(contents_of(prefix + shown), content) << c.what << ": " << shown;
            EXPECT_EQ(contents_of(typed(prefix + shown)), content) << c.what << ": " << shown;
        }
    }
}

// The numbers follow from the names alone, not from the order the host happens to list them in.
TEST_F(HostNames, TheNamesDoNotDependOnTheOrderTheFilesWereMade) {
    const Names spellings = {"ab", "Ab", "AB", "aB", "a" + kRealSub, "a\n", "a\\"};
    for (auto it = spellings.begin(); it != spellings.end(); ++it)
        drives.c.write("one/" + *it, *it);
    for (auto it = spellings.rbegin(); it != spellings.rend(); ++it)
        drives.c.write("two/" + *it, *it);
    Names one = list_names("C:\\ONE\\*", 0), two = list_names("C:\\TWO\\*", 0);
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.size(), spellings.size());
}

TEST_F(HostNames, DirectoriesWithCollidingNamesAreEachEnteredAndShown) {
    const std::string music = "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";    // Музыка
    const std::string pattern = "\xD0\xA8\xD0\xB0\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBD";  // Шаблон
    drives.c.write(music + "/in.txt", "music");
    drives.c.write(pattern + "/in.txt", "pattern");
    drives.c.make_dir("Case");
    drives.c.make_dir("CASE");
    drives.c.write("Case/in.txt", "mixed");
    drives.c.write("CASE/in.txt", "upper");
    const std::string six(6, '\xA8');
    EXPECT_EQ(list_names("C:\\*", pm::kAttrDirectory),
              (Names{".", "CASE", "Case~1", six, six + "~1"}));
    struct Case {
        std::string shown;
        const char* content;
    } cases[] = {{six, "music"}, {six + "~1", "pattern"}, {"CASE", "upper"}, {"Case~1", "mixed"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(pm::change_directory(("\\" + typed(c.shown)).c_str())) << c.shown;
        char current[64];
        ASSERT_TRUE(pm::query_current_directory(0, current, sizeof current));
        EXPECT_EQ(current, c.shown);
        EXPECT_EQ(contents_of("IN.TXT"), c.content) << c.shown;
        EXPECT_EQ(contents_of("C:\\" + c.shown + "\\in.txt"), c.content) << c.shown;
    }
}

// A full path holds at most 143 characters, so a name longer than its directory's path leaves
// room for is shown by its first characters, a number and its extension, within that room; the
// short name opens its own file however it is given, and no path that a listing shows is longer.
TEST_F(HostNames, NamesTooLongForAPathAreShownByShortNamesThatOpenThem) {
    const auto name = [](char c, size_t length, const std::string& extension) {
        return std::string(length - extension.size(), c) + extension;
    };
    struct Case {
        std::string dir;   // its host path below C, "" for the root
        std::string host;  // the file's host name
        std::string shown;
    } cases[] = {
        {"", name('a', 150, ".txt"), name('a', 140, "~1.txt")},
        {"", name('b', 144, ".TXT"), name('b', 140, "~1.TXT")},
        {"", name('c', 141, ".txt"), name('c', 140, "~1.txt")},
        {"", name('d', 140, ".txt"), name('d', 140, ".txt")},  // fits
        {"", name('e', 255, ".txt"), name('e', 140, "~1.txt")},
        {"", name('f', 150, "1.txt"), name('f', 140, "~1.txt")},  // the first characters alike
        {"", name('f', 150, "2.txt"), name('f', 140, "~2.txt")},
        {"", name('g', 140, "~1.txt"), name('g', 140, "~1.txt")},  // a real name keeps its own
        {"", name('g', 150, ".txt"), name('g', 140, "~2.txt")},
        {"", name('h', 150, "." + std::string(140, 'x')),
         std::string(9, 'h') + "." + std::string(128, 'x') + "~1"},  // too long an extension
        {"", name('X', 255, ".TXT"), name('X', 140, "~1.TXT")},  // twins by case
        {"", name('x', 255, ".txt"), name('x', 140, "~2.txt")},
        {"", std::string(200, '\xFF'), std::string(138, '\xA8') + "~1"},  // longer as UTF-8
        {"sub", name('i', 138, ".txt"), name('i', 136, "~1.txt")},
        {"sub", name('j', 136, ".txt"), name('j', 136, ".txt")},
    };
    for (const Case& c : cases) drives.c.write((c.dir.empty() ? "" : c.dir + "/") + c.host, c.shown);
    for (const Case& c : cases) {
        const std::string dir = c.dir.empty() ? "C:\\" : "C:\\" + c.dir + "\\";
        Names listed = list_names((dir + "*.*").c_str(), 0);
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.shown), listed.end())
            << c.host << " in " << dir;
        EXPECT_LE((dir + c.shown).size(), 143u) << c.shown;
        EXPECT_EQ(contents_of(dir + c.shown), c.shown.substr(0, 64)) << c.shown;
        EXPECT_EQ(contents_of(typed(dir + c.shown)), c.shown.substr(0, 64)) << c.shown;
        char path[512];
        std::string host = drives.c.at((c.dir.empty() ? "" : c.dir + "/") + c.host);
        pm::host_argument_to_path(host.c_str(), path, sizeof path);
        EXPECT_EQ(std::string(path), dir + c.shown);
    }
    EXPECT_EQ(list_names("C:\\SUB\\*", pm::kAttrDirectory),
              (Names{".", "..", name('i', 136, "~1.txt"), name('j', 136, ".txt")}));
    // A directory's name is shortened the same way, and its path is the current directory's.
    const std::string longer(150, 'k'), shorter = std::string(138, 'k') + "~1";
    drives.c.write(longer + "/in.txt", "inside");
    EXPECT_EQ(list_names("C:\\K*", pm::kAttrDirectory), Names{shorter});
    ASSERT_TRUE(pm::change_directory(("\\" + shorter).c_str()));
    char current[144];
    ASSERT_TRUE(pm::query_current_directory(0, current, sizeof current));
    EXPECT_EQ(std::string(current), shorter);
    EXPECT_EQ(contents_of("IN.TXT"), "inside");
}

// While listed names are kept, the names of the latest listing stand for the entries they stood
// for then; other directories, and every directory once keeping ends, are named as they are.
TEST_F(HostNames, KeptListedNamesStandForWhatTheyStoodFor) {
    drives.c.write("A.TXT", "upper");
    drives.c.write("a.txt", "lower");
    drives.c.write("sub/B.TXT", "upper b");
    drives.c.write("sub/b.txt", "lower b");
    pm::keep_listed_names(true);
    EXPECT_EQ(list_names("C:\\*.*", 0), (Names{"A.TXT", "a~1.txt"}));
    drives.c.write("A~1.TXT", "new");
    drives.c.write("sub/B~1.TXT", "new b");
    EXPECT_EQ(contents_of("C:\\A~1.TXT"), "lower");
    EXPECT_EQ(contents_of("a~1.txt"), "lower");
    EXPECT_EQ(contents_of("C:\\SUB\\B~1.TXT"), "new b");  // never listed
    ASSERT_EQ(std::remove(drives.c.at("a.txt").c_str()), 0);
    EXPECT_EQ(contents_of("C:\\A~1.TXT"), "<cannot open>");  // gone, whatever now has the name
    EXPECT_EQ(contents_of("C:\\A.TXT"), "upper");

    // A listing anew replaces what the last one kept.
    EXPECT_EQ(list_names("C:\\SUB\\*.*", 0), (Names{"B.TXT", "B~1.TXT", "b~2.txt"}));
    ASSERT_EQ(std::remove(drives.c.at("sub/B.TXT").c_str()), 0);
    EXPECT_EQ(contents_of("C:\\SUB\\B~2.TXT"), "lower b");
    EXPECT_EQ(contents_of("C:\\A~1.TXT"), "new");

    pm::keep_listed_names(false);
    EXPECT_EQ(contents_of("C:\\SUB\\B~2.TXT"), "<cannot open>");
    EXPECT_EQ(contents_of("C:\\SUB\\B~1.TXT"), "new b");
}

// Two characters the code page cannot show, different for each i below 4096.
std::string two_cjk(int i) {
    auto cjk = [](int code) {
        return std::string{static_cast<char>(0xE0 | code >> 12),
                           static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                           static_cast<char>(0x80 | (code & 0x3F))};
    };
    return cjk(0x4E00 + i / 64) + cjk(0x4E00 + i % 64);
}

// Thousands of names that look alike are numbered in about as many steps as there are names,
// once for a listing and once for the lookup of a numbered name, and all of them differ.
TEST_F(HostNames, LookAlikeNamesAreNumberedInLinearTime) {
    constexpr int kAlike = 2000;
    for (int i = 0; i < kAlike; ++i) drives.c.write("alike/" + two_cjk(i) + ".txt", "");
    drives.c.write("alike/" + two_cjk(0) + ".TXT", "upper twin");  // keeps the plain form
    uint64_t before = pm::names_tried();
    Names listed = list_names("C:\\ALIKE\\*.*", 0);
    EXPECT_LE(pm::names_tried() - before, 2u * kAlike);
    ASSERT_EQ(listed.size(), kAlike + 1u);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(listed.front(), kSub + kSub + ".TXT");

    before = pm::names_tried();
    EXPECT_EQ(contents_of("C:\\ALIKE\\" + typed(kSub + kSub + ".txt")), "upper twin");
    EXPECT_EQ(pm::names_tried() - before, 0u);  // the plain form needs no numbers
    before = pm::names_tried();
    EXPECT_EQ(contents_of("C:\\ALIKE\\" + kSub + kSub + "~1500.TXT"), "");
    EXPECT_LE(pm::names_tried() - before, 2u * kAlike);
}

// A host path on the command line comes out as the shown names of its components, so it opens
// exactly the host file it names.
TEST_F(HostNames, AHostArgumentOpensExactlyTheFileItNames) {
    std::vector<NamingCase> cases = naming_cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const NamingCase& c = cases[i];
        const std::string dir = "case" + std::to_string(i);
        for (const auto& [host, content] : c.files) drives.c.write(dir + "/" + host, content);
        for (const auto& [host, content] : c.files) {
            char path[512];
            pm::host_argument_to_path(drives.c.at(dir + "/" + host).c_str(), path, sizeof path);
            EXPECT_EQ(contents_of(typed(path)), content) << c.what << ": " << path;
        }
    }
    char path[512];
    pm::host_argument_to_path(drives.c.at("case3/lower.txt").c_str(), path, sizeof path);
    EXPECT_STREQ(path, "C:\\case3\\lower~1.txt");
}

// Relative arguments are taken against the host working directory, and a '\' in them is part
// of a name. They stay relative while they lie below the platform's current place.
class RelativeArguments : public HostNames {
  protected:
    void SetUp() override {
        char buf[PATH_MAX];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        saved_cwd = buf;
        drives.c.write("work/LOWER.TXT", "upper");
        drives.c.write("work/lower.txt", "lower");
        drives.c.write("work/back\\slash.txt", "backslash");
        drives.c.write("work/caf\xC3\xA9.txt", "cafe");
        drives.c.write("work/docs/a.txt", "docs");
        drives.c.write("work/C:x.txt", "colon");
        drives.c.write("work/c:y.txt", "lower colon");
        drives.c.write("work/x.txt", "plain");
        drives.c.write("work/-dash.txt", "dash");
        drives.c.write("work/docs/x.txt", "docs x");
        ASSERT_EQ(chdir(drives.c.at("work").c_str()), 0);
    }
    void TearDown() override {
        if (chdir(saved_cwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_cwd;
    }
    std::string saved_cwd;
};

TEST_F(RelativeArguments, AreResolvedAgainstTheWorkingDirectory) {
    struct Case {
        const char* current;  // the platform's current directory on C
        const char* arg;
        std::string path;
        const char* content;  // nullptr: not a file to check
    } cases[] = {
        {"\\WORK", "lower.txt", "lower~1.txt", "lower"},
        {"\\WORK", "LOWER.TXT", "LOWER.TXT", "upper"},
        {"\\WORK", "back\\slash.txt", "back" + kSub + "slash.txt", "backslash"},
        {"\\WORK", "./docs/../lower.txt", "lower~1.txt", "lower"},
        {"\\WORK", "caf\xC3\xA9.txt", "caf\x82.txt", "cafe"},
        {"\\WORK", "docs/a.txt", "docs\\a.txt", "docs"},
        {"\\WORK", "docs/", "docs\\", nullptr},
        {"\\WORK", ".", ".", nullptr},
        {"\\WORK", "../up.txt", "C:\\up.txt", nullptr},  // above the current place
        {"\\WORK", "-js", "-js", nullptr},
        // Options are the program's to tell: here a name that begins with '-' is a name.
        {"\\WORK", "./-dash.txt", "-dash.txt", "dash"},
        {"\\WORK", "-dash.txt", "-dash.txt", "dash"},
        // A host file whose name looks like a drive prefix is that file, never the drive.
        {"\\WORK", "./C:x.txt", ".\\C:x.txt", "colon"},
        {"\\WORK", "C:x.txt", ".\\C:x.txt", "colon"},
        {"\\WORK", "./c:y.txt", ".\\c:y.txt", "lower colon"},
        {"\\WORK", "./C:none.txt", ".\\C:none.txt", nullptr},
        // A name without '/' that no host file has is the platform's own: a drive path.
        {"\\WORK", "c:x.txt", "c:x.txt", "plain"},
        {"\\WORK", "C:\\work\\docs\\x.txt", "C:\\work\\docs\\x.txt", "docs x"},
        {"\\WORK", "docs\\x.txt", "docs\\x.txt", "docs x"},
        {"\\", "lower.txt", "work\\lower~1.txt", "lower"},
        {"\\WORK\\DOCS", "lower.txt", "C:\\work\\lower~1.txt", "lower"},
        {"\\WORK\\DOCS", "docs/a.txt", "a.txt", "docs"},
        {"D:\\", "lower.txt", "C:\\work\\lower~1.txt", "lower"},  // another disk is current
    };
    for (const Case& c : cases) {
        pm::select_disk(c.current[0] == 'D' ? TempDrives::kD : TempDrives::kC);
        ASSERT_TRUE(pm::change_directory(c.current)) << c.current;
        char out[256];
        pm::host_argument_to_path(c.arg, out, sizeof out);
        EXPECT_EQ(std::string(out), c.path) << c.arg << " in " << c.current;
        if (c.content) {
            EXPECT_EQ(contents_of(typed(out)), c.content) << c.arg << " in " << c.current;
        }
    }
}

// A name that the host lacks and the code page cannot write has no platform form: written with
// the substitute, it would name whatever file shows so.
TEST_F(RelativeArguments, AMissingNameTheCodePageCannotWriteIsRefused) {
    drives.c.write("work/" + kZhong + kWen + ".txt", "zh");
    ASSERT_TRUE(pm::change_directory("\\WORK"));
    struct Case {
        std::string arg;
        bool converted;
        std::string out;
    } cases[] = {
        {kRi + kBen + ".txt", false, kSub + kSub + ".txt"},
        {"./" + kRi + kBen + ".txt", false, "./" + kSub + kSub + ".txt"},
        {"docs/" + kRi + "/a.txt", false, "docs/" + kSub + "/a.txt"},
        {kZhong + kWen + ".txt", true, kSub + kSub + ".txt"},  // there: it opens
        {"caf\xC3\xA9-missing.txt", true, "caf\x82-missing.txt"},  // the code page writes it
    };
    for (const Case& c : cases) {
        char out[256];
        EXPECT_EQ(pm::host_argument_to_path(c.arg.c_str(), out, sizeof out), c.converted) << c.arg;
        EXPECT_EQ(std::string(out), c.out) << c.arg;
    }
}

// A path that no drive holds keeps its host form, as the code page shows it: it begins with '/'
// and opens nothing.
TEST_F(RelativeArguments, OutsideEveryDriveStayAHostPath) {
    ASSERT_EQ(chdir("/"), 0);
    struct Case {
        const char* arg;
        std::string path;
    } cases[] = {
        {"etc/hostname", "/etc/hostname"},
        {"/nowhere/a\nb", "/nowhere/a" + kSub + "b"},
        {"/nowhere/\xE6\x97\xA5\xE6\x9C\xAC/x\\y", "/nowhere/" + kSub + kSub + "/x" + kSub + "y"},
    };
    for (const Case& c : cases) {
        char out[256];
        pm::host_argument_to_path(c.arg, out, sizeof out);
        EXPECT_EQ(std::string(out), c.path) << c.arg;
        EXPECT_EQ(contents_of(out), "<cannot open>") << c.arg;
    }
}

// The directory entry of one path, looked up exactly: '*' and '?' in a name are the name's own.
TEST_F(HostNames, APathEntryIsTheEntryOfExactlyThatPath) {
    drives.c.write("star*.txt", "star");
    drives.c.write("star!other.txt", "not this one");
    drives.c.write("what?.txt", "what");
    drives.c.write("what!.txt", "nor this one");
    drives.c.write("LOWER.TXT", "upper");
    drives.c.write("lower.txt", "lower case");
    drives.c.write(".hidden", "h");
    drives.c.make_dir("SUB");
    constexpr uint8_t kEverything = pm::kAttrHidden | pm::kAttrSystem | pm::kAttrDirectory;
    struct Case {
        const char* path;
        const char* name;  // nullptr: no entry
        uint32_t size;
        uint8_t attributes;
    } cases[] = {
        {"C:\\STAR*.TXT", "star*.txt", 4, 0},
        {"WHAT?.TXT", "what?.txt", 4, 0},
        {"C:\\LOWER.TXT", "LOWER.TXT", 5, 0},
        {"C:\\LOWER~1.TXT", "lower~1.txt", 10, 0},
        {"\\.HIDDEN", ".hidden", 1, pm::kAttrHidden},
        {"C:\\SUB", "SUB", 0, pm::kAttrDirectory},
        {"C:\\STAR?.TXT", nullptr, 0, 0},
        {"C:\\*.*", nullptr, 0, 0},
        {"C:\\", nullptr, 0, 0},
        {"Q:\\X", nullptr, 0, 0},
        {"R:\\X", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        pm::DirEntry e;
        bool found = pm::query_path_entry(c.path, kEverything, &e);
        EXPECT_EQ(found, c.name != nullptr) << c.path;
        if (!found || !c.name) continue;
        EXPECT_STREQ(e.name, c.name) << c.path;
        EXPECT_EQ(e.attributes, c.attributes) << c.path;
        if (!(c.attributes & pm::kAttrDirectory)) {
            EXPECT_EQ(e.size, c.size) << c.path;
        }
    }
    // As in a directory search, hidden entries and directories come only when the mask asks.
    pm::DirEntry e;
    EXPECT_FALSE(pm::query_path_entry("C:\\SUB", pm::kAttrHidden | pm::kAttrSystem, &e));
    EXPECT_FALSE(pm::query_path_entry("C:\\.HIDDEN", pm::kAttrDirectory, &e));
    EXPECT_TRUE(pm::query_path_entry("C:\\LOWER.TXT", 0, &e));
}

}  // namespace
