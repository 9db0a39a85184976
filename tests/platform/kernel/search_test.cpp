// Directory search: wildcards, attribute masks, the "." and ".." entries, dates and sizes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/support/platform/temp_dir.h"

namespace {

using pmtest::TempDrives;

using pmtest::list_names;

// Checks directory searches against a tree of host files that the fixture builds before each test.
// A pattern and an attribute mask go into find_first, matches come back one at a time in a
// DirEntry, and find_close gives the handle up. find_one takes the first match and closes at once,
// while list_names gathers names to compare with a whole expected list. Some tests add files on
// top of the fixture's tree, so their lists hold its names too, in byte order.
bool find_one(const char* pattern, uint8_t mask, pm::DirEntry* e) {
    pm::SearchHandle h = pm::find_first(pattern, mask, e);
    if (h == pm::kNoSearch) return false;
    pm::find_close(h);
    return true;
}

class Search : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table cases lean on these names: mixed case for case-blind matching, a name without
        // a dot, one with two dots, and dot names that count as hidden. Adding a name here changes
        // the expected lists of several tests.
        for (const char* name : {"README", "A.TXT", "b.txt", "ABC", "AXC", "ABBC", ".hidden",
                                 "notes.md", "x.tar.gz", "SUB/IN.TXT", "SUB/.dot"})
            drives.c.write(name, "data");
        drives.c.make_dir(".hdir");
        drives.c.make_dir("SUB/INNER");
        mkfifo(drives.c.at("PIPE").c_str(), 0644);            // not listed: cannot be opened
        EXPECT_EQ(symlink("nowhere", drives.c.at("DANGLING").c_str()), 0);  // nor this
        EXPECT_EQ(symlink("SUB", drives.c.at("TOSUB").c_str()), 0);  // a link to a directory is one
    }
    TempDrives drives;
};

using Names = std::vector<std::string>;
// kAll has to hold both the directory and the hidden bit, because the cases that use it expect
// .hdir, which needs the two together.
constexpr uint8_t kDir = pm::kAttrDirectory, kHid = pm::kAttrHidden, kAll = 0x17;

// The mask adds kinds of entries to the plain files, it does not select one kind. With 0 the
// pattern *.* gives the eight plain files; with kDir the entries ".", SUB and TOSUB join them, and
// the files stay.
TEST_F(Search, WildcardsAndMasks) {
    // Byte order puts capitals before small letters, so README (0x52) comes before b.txt (0x62),
    // and ABBC before ABC because B is less than C at the third letter.
    const Names files = {"A.TXT", "ABBC", "ABC", "AXC", "README", "b.txt", "notes.md", "x.tar.gz"};
    struct Case {
        const char* pattern;
        uint8_t mask;
        Names names;
    } cases[] = {
        {"*.*", 0, files},
        {"*", 0, files},
        {"*.*",
         7,
         {".hidden", "A.TXT", "ABBC", "ABC", "AXC", "README", "b.txt", "notes.md", "x.tar.gz"}},
        {"*.*",
         kDir,
         {".", "A.TXT", "ABBC", "ABC", "AXC", "README", "SUB", "TOSUB", "b.txt", "notes.md",
          "x.tar.gz"}},
        {"*.*",
         kAll,
         {".", ".hdir", ".hidden", "A.TXT", "ABBC", "ABC", "AXC", "README", "SUB", "TOSUB", "b.txt",
          "notes.md", "x.tar.gz"}},
        {"*.*",
         kHid,
         {".hidden", "A.TXT", "ABBC", "ABC", "AXC", "README", "b.txt", "notes.md",
          "x.tar.gz"}},  // a hidden directory needs both bits
        {"*.TXT", 0, {"A.TXT", "b.txt"}},
        {"*.txt", 0, {"A.TXT", "b.txt"}},
        {"A?C", 0, {"ABC", "AXC"}},
        {"a?c", 0, {"ABC", "AXC"}},
        {"A*C", 0, {"ABBC", "ABC", "AXC"}},
        {"README.*", 0, {"README"}},  // a name without a dot has an empty extension
        {"*.GZ", 0, {"x.tar.gz"}},
        {"*.TAR", 0, {}},
        {"?", 0, {}},
        {"B.TXT", 0, {"b.txt"}},
        {"SUB", 0, {}},
        {"SUB", kDir, {"SUB"}},
        {"SUB\\*.*", 0, {"IN.TXT"}},
        {"SUB\\*.*", kAll, {".", "..", ".dot", "IN.TXT", "INNER"}},  // '.' sorts before 'N'
        {"c:\\sub\\*.TXT", 0, {"IN.TXT"}},
        {"C:*.TXT", 0, {"A.TXT", "b.txt"}},
        {"\\SUB\\IN.TXT", 7, {"IN.TXT"}},
        {"TOSUB\\*.*", 0, {"IN.TXT"}},
        {"NOSUCH", 0, {}},
        {"NOSUCH\\*.*", kAll, {}},
        {"Q:\\*.*", kAll, {}},
        {"R:\\*.*", kAll, {}},
        {"SUB\\", kAll, {}},
        {"", kAll, {}},
    };
    // Several rows share the pattern *.*, so a failure in one of them is told apart by the names
    // printed, not by the pattern.
    for (const Case& c : cases) EXPECT_EQ(list_names(c.pattern, c.mask), c.names) << c.pattern;
}

TEST_F(Search, DotEntriesAreListedAsDirectories) {
    // INNER is empty, so whatever is listed there can come from the dot entries alone.
    ASSERT_TRUE(pm::change_directory("SUB\\INNER"));
    EXPECT_EQ(list_names("*.*", kDir), (Names{".", ".."}));
    EXPECT_EQ(list_names("*.*", 0), Names{});
    pm::DirEntry e;
    ASSERT_TRUE(find_one("..", kDir, &e));
    // Read-only is masked out because it depends on who runs the test and on the directory's mode;
    // every other bit must be clear.
    EXPECT_EQ(e.attributes & ~pm::kAttrReadOnly, pm::kAttrDirectory);
    ASSERT_TRUE(pm::change_directory("\\"));
    EXPECT_EQ(list_names("..", kAll), Names{});  // the root has no parent
    EXPECT_EQ(list_names(".", kAll), Names{"."});
}

TEST_F(Search, Attributes) {
    pm::DirEntry e;
    // The mask has to admit the entry before its attributes can be looked at: SUB needs kDir,
    // .hidden needs kHid, and .hdir needs both.
    ASSERT_TRUE(find_one("SUB", kDir, &e));
    EXPECT_EQ(e.attributes & pm::kAttrDirectory, pm::kAttrDirectory);
    ASSERT_TRUE(find_one(".hidden", kHid, &e));
    EXPECT_EQ(e.attributes & pm::kAttrHidden, pm::kAttrHidden);
    ASSERT_TRUE(find_one(".hdir", kHid | kDir, &e));
    EXPECT_EQ(e.attributes & (pm::kAttrHidden | pm::kAttrDirectory),
              pm::kAttrHidden | pm::kAttrDirectory);
    ASSERT_TRUE(find_one("README", kAll, &e));
    EXPECT_EQ(e.attributes & (pm::kAttrSystem | pm::kAttrArchive | pm::kAttrHidden), 0);

    // Read-only is whether the user may write the file; root may write anything.
    drives.c.write("LOCKED", "x", 0444);
    // 0666 grants writing to every class of user and 0444 to none, so the expected answers hold
    // whichever ordinary user the check runs as.
    drives.c.write("SHARED", "x", 0666);
    bool possible = false;
    // The check answers with a number instead of a gtest assertion: 1 points at LOCKED, 2 at
    // SHARED, 0 means both were right. Here the whole attribute byte is compared, so a stray bit
    // fails too.
    int status = pmtest::run_as_ordinary_user(
        [] {
            pm::DirEntry entry;
            if (!find_one("LOCKED", 7, &entry) || entry.attributes != pm::kAttrReadOnly) return 1;
            if (!find_one("SHARED", 7, &entry) || entry.attributes != 0) return 2;
            return 0;
        },
        &possible);
    if (!possible) GTEST_SKIP() << "running as root and cannot become an ordinary user";
    EXPECT_EQ(status, 0);
}

time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    struct tm t = {};
    // struct tm counts years from 1900 and months from 0, so March 1989 goes in as 89 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether summer time applies on that date. A fixed 0 could move a
    // summer date such as June 1975 by an hour.
    t.tm_isdst = -1;
    return mktime(&t);
}

void set_times(const std::string& path, time_t access, time_t write) {
    // utimensat takes the access time first and the write time second.
    struct timespec times[2] = {{access, 0}, {write, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A date packs as years since 1980 shifted by 9, month by 5, and day; a time as hour shifted by
// 11, minute by 5, and seconds halved. So 1989-03-07 14:05:07 gives 9, 3, 7 and 14, 5, 3, the odd
// second being dropped.
TEST_F(Search, DatesAndTimesArePackedInLocalTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        uint16_t date, time;
    } cases[] = {
        {1989, 3, 7, 14, 5, 7, (9 << 9) | (3 << 5) | 7, (14 << 11) | (5 << 5) | 3},
        {1999, 12, 31, 12, 0, 0, (19 << 9) | (12 << 5) | 31, 12 << 11},
        {2000, 1, 1, 0, 15, 59, (20 << 9) | (1 << 5) | 1, (15 << 5) | 29},
        {1980, 1, 1, 10, 9, 0, (1 << 5) | 1, (10 << 11) | (9 << 5)},
        {1975, 6, 1, 12, 0, 0, 0, 0},  // before the packed form begins: no date
    };
    for (const Case& c : cases) {
        // The access time is the same in every row and differs from all the write times, so
        // swapped fields would show. 2001 packs as 21 and second 6 as 3.
        set_times(drives.c.at("README"), local_time(2001, 2, 3, 4, 5, 6),
                  local_time(c.year, c.month, c.day, c.hour, c.minute, c.second));
        pm::DirEntry e;
        ASSERT_TRUE(find_one("README", 0, &e));
        EXPECT_EQ(e.write_date, c.date) << c.year;
        EXPECT_EQ(e.write_time, c.time) << c.year;
        EXPECT_EQ(e.access_date, (21 << 9) | (2 << 5) | 3);
        EXPECT_EQ(e.access_time, (4 << 11) | (5 << 5) | 3);
    }
}

TEST_F(Search, SizesAreTheHostsOwn) {
    drives.c.write("THOUSAND", std::string(1000, 'x'));
    int fd = open(drives.c.at("SPARSE").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1 << 20), 0);  // a megabyte of nothing: hardly anything allocated
    close(fd);
    for (const char* name : {"THOUSAND", "SPARSE"}) {
        struct stat st;
        ASSERT_EQ(stat(drives.c.at(name).c_str(), &st), 0);
        pm::DirEntry e;
        ASSERT_TRUE(find_one(name, 0, &e));
        EXPECT_EQ(e.size, static_cast<uint32_t>(st.st_size)) << name;
        // st_blocks counts units of 512 bytes whatever the file system's own block size. The
        // expected value comes from stat because allocation differs between file systems.
        EXPECT_EQ(e.allocated, static_cast<uint32_t>(st.st_blocks * 512)) << name;
    }
}

TEST_F(Search, HostNamesAreShownInTheCodePage) {
    drives.c.write("caf\xC3\xA9.txt", "");
    drives.c.write("\xE6\x97\xA5.txt", "");
    // 0xFF cannot occur in UTF-8, and the character in the name before has no place in the code
    // page; both are listed as 0xA8, while the accented e becomes 0x82.
    drives.c.write("bad\xFF.txt", "");
    EXPECT_EQ(list_names("*.TXT", 0), (Names{"A.TXT", "b.txt", "bad\xA8.txt", "caf\x82.txt",
                                       "\xA8.txt"}));       // byte order: 0xA8 after the letters
    EXPECT_EQ(list_names("CAF\x90.*", 0), Names{"caf\x82.txt"});  // accented capitals match too
    // The listed name, in other case, has to lead back to the host name that holds the byte 0xFF.
    pm::FileHandle f = pm::open_file("BAD\xA8.TXT");
    EXPECT_NE(f, pm::kNoFile);  // what is listed opens
    pm::close_file(f);
}

TEST_F(Search, SearchHandles) {
    pm::DirEntry e;
    EXPECT_EQ(pm::find_first(nullptr, 0, &e), pm::kNoSearch);
    EXPECT_EQ(pm::find_first("*.*", 0, nullptr), pm::kNoSearch);
    EXPECT_FALSE(pm::find_next(pm::kNoSearch, &e));
    EXPECT_FALSE(pm::find_next(4711, &e));
    // There is no result to check: closing a number that names no search simply has to return.
    pm::find_close(4711);

    pm::SearchHandle h = pm::find_first("A*", 0, &e);
    ASSERT_NE(h, pm::kNoSearch);
    // A null entry must fail without using up a match, or the count below would come out one
    // short.
    EXPECT_FALSE(pm::find_next(h, nullptr));
    // find_first has already delivered one of ABBC, ABC, AXC and A.TXT, so counting starts at 1.
    int count = 1;
    while (pm::find_next(h, &e)) ++count;
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(pm::find_next(h, &e));  // stays finished
    pm::find_close(h);

    // Open searches are bounded; closing one makes room, and a stale handle stays stale.
    std::vector<pm::SearchHandle> open;
    for (;;) {
        pm::SearchHandle s = pm::find_first("*.*", 0, &e);
        if (s == pm::kNoSearch) break;
        open.push_back(s);
        // Ends the test if find_first does not run out of handles, instead of letting the loop go
        // on for good.
        ASSERT_LT(open.size(), 10000u);
    }
    EXPECT_GE(open.size(), 4u);
    pm::find_close(open[0]);
    pm::SearchHandle s = pm::find_first("README", 0, &e);
    ASSERT_NE(s, pm::kNoSearch);
    // The new search may take the room that was freed, but under another handle value, so that the
    // old one cannot reach it.
    EXPECT_NE(s, open[0]);
    EXPECT_FALSE(pm::find_next(open[0], &e));
    // Closing the first search and opening another must not disturb the rest: each still has a
    // second match to give.
    for (size_t i = 1; i < open.size(); ++i) EXPECT_TRUE(pm::find_next(open[i], &e));
    // This closes open[0] a second time, which has to pass like any unknown handle.
    for (pm::SearchHandle o : open) pm::find_close(o);
    pm::find_close(s);
}

}  // namespace
